#pragma once

// Stands for the interface's page, which the engine may not see.
