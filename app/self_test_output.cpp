#include "app/self_test_output.h"

#include <iostream>

void testTitle(const std::string& title)
{
    std::cout << '\n' << "====== " << title << " ===================" << std::endl;
}

void testSection(const std::string& name)
{
    std::cout << "------ " << name << " ------" << std::endl;
}

void testComment(const std::string& text)
{
    std::cout << "Comment : " << text << std::endl;
}

void testOutput(const std::string& text, bool ok)
{
    std::cout << "Output  : " << text << (ok ? " ... [OK]" : " ... [Failed]") << std::endl;
}

void testCompare(const std::string& actual, const std::string& expected)
{
    if (actual == expected)
        std::cout << "Output  : " << actual << " ... [OK]" << std::endl;
    else
        std::cout << "Output  : " << actual << " != " << expected << " ... [Failed]" << std::endl;
}
