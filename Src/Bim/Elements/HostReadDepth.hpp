// How much of a host element a read keeps. Both depths make the same host
// calls and fail alike; they differ only in what is kept of the answers.
#ifndef HOSTREADDEPTH_HPP
#define HOSTREADDEPTH_HPP

namespace Bim {

enum class HostReadDepth {
    // Every member a document carries.
    Whole,
    // What finds the element and binds it to the host: head, Bim id, meta
    // information, the record's members, the placed part's identity and
    // library index, an opening's wall. An update holds so every element whose
    // outline and parameters it does not compare.
    Binding
};

} // namespace Bim

#endif
