// The description options of the commands: what they may say about the two sides of a conversion.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ColorSpaceTable.h"

// Every description option comes as --NAME (both sides), --from-NAME and --to-NAME; the form for one side
// wins over the form for both. New description options are rows of the table in DescriptionOptions.cpp.
class DescriptionOptions {
public:
    DescriptionOptions();

    // Adds the options to a command; this object must outlive its parsing.
    void AddTo(CLI::App& command);

    // The description of one side: the code, the default white of the space, then the options in
    // table order. Throws std::invalid_argument with a one-line message naming the option.
    ColorSpaceStruct Describe(ConversionSide side, int32_t code) const;

    // Chromatic adaptation method of the engine from --adapt (Bradford unless told otherwise).
    AdaptationMethod Adaptation() const;

    // Completes a destination given neither a white nor a light (cColorSpaceTable::CompleteDestination).
    void CompleteDestination(const ColorSpaceStruct& source, ColorSpaceStruct& destination) const;

private:
    // Whether an option of the table was given for a side, in its own or its both-sides form.
    bool Gives(ConversionSide side, const std::string& name) const;

    struct Given {
        std::string both, from, to;
    };
    std::vector<Given> given_;  // one per row of the option table
    std::string adapt_ = "bradford";
};

// Code of a FROM or TO argument: a name of ColorSpaceNames() or a number from 1 to 84.
// Throws std::invalid_argument.
int32_t ParseColorSpace(const std::string& text);

// "lab (3)" for a named space, "code 5" otherwise; for messages.
std::string DescribeColorSpace(int32_t code);

// "xyz (6), yxy (8), ..." for help texts.
std::string ColorSpaceNames();

// Strict number: the whole text is one finite decimal number. Throws std::invalid_argument.
double ParseNumber(const std::string& text);

// L*, a*, b* of one color from exactly three strict numbers. Throws std::invalid_argument.
void ParseLab(const std::vector<std::string>& values, double* lab);
