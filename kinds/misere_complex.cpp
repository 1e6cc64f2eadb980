/*
 * Builds the part of a complex's text that follows its line and adds up the depths of its trees.
 */
#include "kinds/misere_complex.h"

std::string MisereComplex::treesText() const
{
    std::string text;
    text += ' ';
    text += parity ? '1' : '0';
    text += ' ';
    // With no records the text keeps its closing blank: " 0 ".
    appendChildrenText(text, rcts, true);
    return text;
}

std::string MisereComplex::text(const std::string& lineText) const
{
    return lineText + treesText();
}

int MisereComplex::treeDepths() const
{
    int sum = 0;
    for (const Rct& record : rcts)
        sum += record.depth;
    return sum;
}
