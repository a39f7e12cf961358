#pragma once

// How a re-read of the shown folder is merged into the rows.
struct CListRefreshOptions
{
    // The rows are not checked again afterwards (a change already known).
    bool noValidation = false;
    bool reSort = false;
    // The last new row goes straight into the rename box.
    bool renameNew = false;
    // Validation also asks the detail texts again.
    bool updateTexts = false;
};
