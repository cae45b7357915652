// The grandfather's two-page letter that opens the game, and the credits screen.
#pragma once

#include <string>
#include <vector>

#include "world/object.h"

// Page one: slides in from beyond the top-right corner to where the room placed it.
struct obj_intro : rt::Instance {
    NA_OBJECT(obj_intro)
    std::string text;   // the page's letter text, with line breaks
    double targetX = 0; // resting position: the placed position
    double targetY = 0;
    void create() override;
    void step() override;
    void draw() override;
    void visit(rt::VarSink& v) override;
};

// Page two: stays where it is placed.
struct obj_intro1 : rt::Instance {
    NA_OBJECT(obj_intro1)
    std::string text;
    void create() override;
    void draw() override;
    void visit(rt::VarSink& v) override;
};

// The attribution lines, one credits-font line apart below the instance.
struct obj_credit : rt::Instance {
    NA_OBJECT(obj_credit)
    std::vector<std::string> text; // the credit lines, index 0 first
    double align = 0;              // horizontal alignment of the lines (left)
    void create() override;
    void draw() override;
    void visit(rt::VarSink& v) override;
};

// The credits font's own line height: the 24 lines then span the parchment above its button.
constexpr int kCreditLineSpacing = 16;

// Both pages are written this far right of and below the page's position, wrapping at kLetterWrap px.
constexpr int kLetterInset = 5;
constexpr int kLetterWrap = 295;

extern const char* const kLetterPage1;
extern const char* const kLetterPage2;
// The 24 lines of the credits, in order.
const std::vector<std::string>& credit_lines();
