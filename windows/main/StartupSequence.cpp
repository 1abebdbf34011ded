#include "StartupSequence.h"

StartupOutcome StartupSequence(Program&, RivoWindow&)
{
    return StartupOutcome::EndProgram;
}
