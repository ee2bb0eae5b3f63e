#include "model/Doc.h"

// Stand-in until the calculator is built.
void TDoc::CalculateExpression() {}

bool TDoc::DetectExpressionAtCaret()
{
    return false;
}
