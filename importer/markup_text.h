// The text of a StarDict field written in markup (HTML, Pango markup, XDXF).
#pragma once

#include <string>
#include <string_view>

namespace importer {

// Removes the tags and comments; a line break and the start or end of a block (paragraph, list
// item, table row, heading, XDXF headword ...) becomes a line break '\n'; the entities &amp; &lt;
// &gt; &quot; &apos; &nbsp; and numeric ones (&#NNN; &#xHHH;) become their characters. An unknown
// entity, or a '<' or '&' that starts nothing (no letter, '/', '!' or '?' after the '<', no '>' to
// end the tag), stays as it is.
std::u32string markup_to_text(std::u32string_view markup);

} // namespace importer
