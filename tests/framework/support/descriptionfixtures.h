/*
 * Builds small XML package descriptions as strings and reads them straight into a PackageDesc.
 * graph() wraps output() strings and input XML, description() wraps one graph, and readPackage()
 * parses the result with a fixed three-byte assembly string.
 */
#pragma once
// Small package descriptions for tests, read without the linker.

#include <vorlane/framework/packagedesc.h>

#include <string>

namespace QuendraTest {

// Always declares exactly one graph, so it takes the XML of a single graph().
inline std::string description(const std::string& graphs, const std::string& global = "")
{
    return "<vrldescription asmuid=\"7\">" + global + "<graphs count=\"1\">" + graphs +
           "</graphs></vrldescription>";
}

// The identifier is derived from the uid: output(1) is "out1". attributes goes inside the tag and
// inner between its tags.
inline std::string output(unsigned uid, const std::string& inner = "", const std::string& attributes = "")
{
    return "<output uid=\"" + std::to_string(uid) + "\" identifier=\"out" + std::to_string(uid) + "\" " +
           attributes + ">" + inner + "</output>";
}

// Graphs get the label "g" unless attributes is given; extra goes after the inputs, inside the
// graph element.
inline std::string graph(const std::string& outputs, const std::string& inputs = "",
                         const std::string& attributes = "label=\"g\"", const std::string& extra = "")
{
    return "<graph " + attributes + "><outputs>" + outputs + "</outputs><inputs>" + inputs + "</inputs>" +
           extra + "</graph>";
}

inline Quendra::unique_aligned_ptr<Quendra::PackageDesc>
readPackage(const std::string& xml, const Quendra::OutputOptions& options = Quendra::OutputOptions())
{
    // The assembly argument is the literal "asm" with its length 3, so the package has assembly
    // bytes without any linking.
    return Quendra::make_unique_aligned<Quendra::PackageDesc>("asm", 3, xml.c_str(), options);
}

} // namespace QuendraTest
