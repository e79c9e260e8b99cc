/*
 * Caches the results of texture maps for the current shading point, keyed by map and by kind of
 * result. Each kind is stored as an AColor in one list. SetPoint empties the list, so a cached
 * value never outlives its point.
 */
#include <hostsdk/ShadeContext.h>

const ShadeContext::Cached* ShadeContext::Find(Texmap* map, Kind kind) const
{
    // A linear search, returning the first entry for the map and kind.
    for (const Cached& cached : mCache)
        if (cached.map == map && cached.kind == kind)
            return &cached;
    return nullptr;
}

void ShadeContext::Put(Texmap* map, Kind kind, const AColor& value)
{
    for (Cached& cached : mCache)
        if (cached.map == map && cached.kind == kind) {
            cached.colour = value;
            return;
        }
    // Only a new pair is appended, so each pair has at most one entry.
    mCache.push_back({map, kind, value});
}

BOOL ShadeContext::GetCache(Texmap* map, AColor& c)
{
    const Cached* cached = Find(map, Kind::Colour);
    if (cached)
        c = cached->colour;
    return cached != nullptr;
}

BOOL ShadeContext::GetCache(Texmap* map, float& f)
{
    const Cached* cached = Find(map, Kind::Mono);
    // Mono values are kept in the colour's red channel.
    if (cached)
        f = cached->colour.r;
    return cached != nullptr;
}

BOOL ShadeContext::GetCache(Texmap* map, Point3& p)
{
    const Cached* cached = Find(map, Kind::Perturb);
    if (cached)
        p = Point3(cached->colour.r, cached->colour.g, cached->colour.b);
    return cached != nullptr;
}

void ShadeContext::PutCache(Texmap* map, const AColor& c)
{
    Put(map, Kind::Colour, c);
}

void ShadeContext::PutCache(Texmap* map, float f)
{
    Put(map, Kind::Mono, AColor(f, f, f, f));
}

void ShadeContext::PutCache(Texmap* map, const Point3& p)
{
    // A perturbation keeps x, y, z in r, g, b; alpha is not read back.
    Put(map, Kind::Perturb, AColor(p.x, p.y, p.z, 0.0f));
}

void ShadeContext::SetPoint(const Point3& uvw, const Point3& duvw, const Point3& p, TimeValue t)
{
    mUVW = uvw;
    mDUVW = duvw;
    mP = p;
    mTime = t;
    // Cached results belong to the previous point and would be wrong for the new one.
    // SetDerivatives keeps the cache.
    mCache.clear();
}

void ShadeContext::SetDerivatives(const Point3& dPdu, const Point3& dPdv, const Point3& dPdw)
{
    mDP[0] = dPdu;
    mDP[1] = dPdv;
    mDP[2] = dPdw;
}
