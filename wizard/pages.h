// The page table: one row per page of the wizard, with everything the page
// flow, the painting and the keyboard ask of that page. Pure.
#pragma once

#include <cstddef>

#include "app/ids.h"
#include "wizard/page_elements.h"
#include "wizard/page_rules.h"

struct PageRow {
    WizardPage page;
    PageConfig config;
    bool hasBack;
    WizardPage back;  // where Back leads, when hasBack
    NextAction next;
    WizardPage nextPage;  // NEXT_SHOW_PAGE
    // The Tab cycle without the page's check boxes, which come in at
    // boxesAt in their table order; none while busy unless tabWhileBusy.
    FocusId tab[TAB_ORDER_CAPACITY];
    size_t tabCount;
    size_t boxesAt;
    bool tabWhileBusy;
    bool headerRule;  // the rule under the page title
    // Adds the page's own elements (between the title buttons and the
    // navigation buttons) with their pointer zones and focus rings.
    void (*build)(ElementBuilder& b);
};

const PageRow& PageRowFor(WizardPage page);
