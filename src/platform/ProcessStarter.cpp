/*
 * Supplies the starter in use, which is either the system one passing each argument to
 * QProcess::startDetached or a replacement set through SetProcessStarter.
 */
#include "platform/ProcessStarter.h"

#include <QProcess>
#include <QStringList>

namespace {

class TSystemProcessStarter : public TProcessStarter
{
public:
    bool StartDetached(const std::string& program,
                       const std::vector<std::string>& arguments) override
    {
        QStringList list;
        for (const std::string& argument : arguments)
            list.append(QString::fromStdString(argument));
        return QProcess::startDetached(QString::fromStdString(program), list);
    }
};

// Not owned here, and nullptr selects the system starter.
TProcessStarter* g_starter = nullptr;

} // namespace

TProcessStarter& GetProcessStarter()
{
    static TSystemProcessStarter systemStarter;
    // A set replacement wins, and its owner must keep it alive while it stays set.
    return g_starter ? *g_starter : systemStarter;
}

void SetProcessStarter(TProcessStarter* starter)
{
    g_starter = starter;
}
