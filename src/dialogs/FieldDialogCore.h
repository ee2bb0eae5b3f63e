#pragma once

// Stand-in: filled by the dialog that uses it.
