/*
 * Checks markup_to_text with a single table that pairs marked-up UTF-32 input with the plain text
 * expected. Tags and comments go, breaks and blocks become line ends, and entities become
 * characters. Whatever is not well formed enough to be one of these stays as it was typed.
 */
#include "importer/markup_text.h"

#include <gtest/gtest.h>

namespace importer {
namespace {

struct Case {
    std::u32string markup;
    std::u32string text;
    const char* what;
};

TEST(MarkupText, RemovesTagsAndTurnsBreaksAndEntitiesIntoText) {
    // A block gives a line end at its opening and another at its closing tag, so two paragraphs in
    // a row have two between them; nothing is collapsed here. Numeric entities for zero, for a
    // surrogate such as D800 or for a value above 10FFFF give U+FFFD, while one with a wrong
    // digit, like "&#12a;", stays as text.
    const Case cases[] = {
        {U"<b>word</b><br>перевод", U"word\nперевод", "inline tags go, <br> breaks the line"},
        {U"<BR/>x<br />y", U"\nx\ny", "break tags in any case and form"},
        {U"<p>one</p><p>two</p>", U"\none\n\ntwo\n", "paragraphs are blocks"},
        {U"<div><ul><li>a</li><li>b</li></ul></div>", U"\n\n\na\n\nb\n\n\n", "lists"},
        {U"<span class=\"x\" title='a>'>a</span>", U"a", "a '>' inside quotes is no tag end"},
        {U"<a href=\"x>y>z", U"<a href=\"x>y>z", "a tag whose quote never closes is text"},
        {U"<k>word</k>text", U"\nword\ntext", "XDXF headword element"},
        {U"<font color=\"red\">red</font>", U"red", "Pango-style element"},
        {U"a&amp;b &lt;c&gt; &quot;d&quot; &apos;e&apos;", U"a&b <c> \"d\" 'e'", "named"},
        {U"x&nbsp;y", U"x\u00A0y", "no-break space"},
        {U"&#1076;&#x43E;&#X43C;", U"дом", "numeric, decimal and hex"},
        {U"&#0;&#xD800;&#99999999;", U"\uFFFD\uFFFD\uFFFD", "numeric outside Unicode"},
        {U"&unknown; & alone &#x; &#12a;", U"&unknown; & alone &#x; &#12a;", "not entities"},
        {U"x<!-- <br> hidden -->y", U"xy", "comment, with a tag inside"},
        {U"x<!-- never closed", U"x", "unclosed comment runs to the end"},
        {U"1 < 2 > 0", U"1 < 2 > 0", "a '<' before a space starts no tag"},
        {U"a<b", U"a<b", "a '<' without '>' is text"},
        {U"<!DOCTYPE html><?xml version=\"1.0\"?>x", U"x", "declarations"},
        {U"", U"", "empty"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(markup_to_text(c.markup), c.text) << c.what;
}

} // namespace
} // namespace importer
