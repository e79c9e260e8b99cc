/*
 * Gives each concrete input description a clone, which is a copy of the same type, and an
 * instantiate, which creates the matching input instance bound to a graph instance. The numerical
 * versions are compiled explicitly for every type that QUENDRA_FOR_EACH_NUMERICAL_TYPE lists, so
 * other files can use them without seeing these definitions.
 */
#include <vorlane/framework/inputdesc.h>

#include <vorlane/framework/inputinstance.h>

namespace Quendra {

template <typename T> unique_aligned_ptr<InputDescBase> InputDescNumerical<T>::clone() const
{
    return make_unique_aligned<InputDescNumerical<T>>(*this);
}

template <typename T>
unique_aligned_ptr<InputInstanceBase> InputDescNumerical<T>::instantiate(GraphInstance& graph) const
{
    return make_unique_aligned<InputInstanceNumerical<T>>(*this, graph);
}

#define QUENDRA_INSTANTIATE(T) template struct InputDescNumerical<T>;
QUENDRA_FOR_EACH_NUMERICAL_TYPE(QUENDRA_INSTANTIATE)
#undef QUENDRA_INSTANTIATE

unique_aligned_ptr<InputDescBase> InputDescImage::clone() const
{
    return make_unique_aligned<InputDescImage>(*this);
}

unique_aligned_ptr<InputInstanceBase> InputDescImage::instantiate(GraphInstance& graph) const
{
    return make_unique_aligned<InputInstanceImage>(*this, graph);
}

unique_aligned_ptr<InputDescBase> InputDescString::clone() const
{
    return make_unique_aligned<InputDescString>(*this);
}

unique_aligned_ptr<InputInstanceBase> InputDescString::instantiate(GraphInstance& graph) const
{
    return make_unique_aligned<InputInstanceString>(*this, graph);
}

} // namespace Quendra
