#pragma once
// What a texture map is evaluated at: a ShadeContext is one shading point of a render, or one pixel of the
// host's own bitmap rendering (Texmap::RenderBitmap). It carries the point's mapping coordinates, their
// change across the shaded area, the point and its change along u and v, the time, and a cache through
// which a map evaluated twice at one point answers once. The stand-in keeps one set of mapping coordinates
// for every map channel. A MapSampler is what a UV generator looks a map's pixels up with. Whoever
// evaluates maps owns the context; a context is used by one thread at a time.
#include <hostsdk/Color.h>
#include <hostsdk/MaxTypes.h>
#include <hostsdk/Point.h>

#include <vector>

class Texmap;

// The intensity of a colour: the mean of red, green and blue.
inline float Intens(const AColor& c)
{
    return (c.r + c.g + c.b) / 3.0f;
}

class ShadeContext
{
public:
    virtual ~ShadeContext() = default;

    // Whether maps are evaluated at all (off: a map answers without looking anything up), and whether
    // look-ups may be filtered.
    BOOL doMaps = TRUE;
    BOOL filterMaps = TRUE;
    int mtlNum = 0;

    virtual TimeValue CurTime() { return mTime; }
    // The mapping coordinates of a map channel, and their change across the shaded area.
    virtual Point3 UVW(int channel = 1)
    {
        (void)channel;
        return mUVW;
    }
    virtual Point3 DUVW(int channel = 1)
    {
        (void)channel;
        return mDUVW;
    }
    // How the point moves along u, v and w.
    virtual void DPdUVW(Point3 dP[3], int channel = 1)
    {
        (void)channel;
        for (int i = 0; i < 3; ++i)
            dP[i] = mDP[i];
    }
    virtual Point3 P() { return mP; }
    // The G-buffer id of the object being shaded; maps with an id of their own set it.
    virtual void SetGBufferID(int id) { mGBufferID = id; }
    int GBufferID() const { return mGBufferID; }

    // The cache of this shading point: what a map stored for it, by map and kind of answer.
    BOOL GetCache(Texmap* map, AColor& c);
    BOOL GetCache(Texmap* map, float& f);
    BOOL GetCache(Texmap* map, Point3& p);
    void PutCache(Texmap* map, const AColor& c);
    void PutCache(Texmap* map, float f);
    void PutCache(Texmap* map, const Point3& p);

    // The host's side: moves the context to another point, which empties the cache; the point's change
    // along u, v and w stays as SetDerivatives left it (the unit axes at first).
    void SetPoint(const Point3& uvw, const Point3& duvw, const Point3& p, TimeValue t);
    void SetDerivatives(const Point3& dPdu, const Point3& dPdv, const Point3& dPdw);
    void ClearCache() { mCache.clear(); }

private:
    enum class Kind { Colour, Mono, Perturb };
    struct Cached
    {
        Texmap* map;
        Kind kind;
        AColor colour;
    };
    const Cached* Find(Texmap* map, Kind kind) const;
    void Put(Texmap* map, Kind kind, const AColor& value);

    TimeValue mTime = 0;
    Point3 mUVW, mDUVW, mP;
    Point3 mDP[3] = {Point3(1, 0, 0), Point3(0, 1, 0), Point3(0, 0, 1)};
    int mGBufferID = 0;
    std::vector<Cached> mCache;
};

class MapSampler
{
public:
    virtual ~MapSampler() = default;
    // The colour at (u, v), and the colour of the du x dv area around it.
    virtual AColor Sample(ShadeContext& sc, float u, float v) = 0;
    virtual AColor SampleFilter(ShadeContext& sc, float u, float v, float du, float dv) = 0;
    virtual float SampleMono(ShadeContext& sc, float u, float v) { return Intens(Sample(sc, u, v)); }
    virtual float SampleMonoFilter(ShadeContext& sc, float u, float v, float du, float dv)
    {
        return Intens(SampleFilter(sc, u, v, du, dv));
    }
};
