#include "ShippedData.h"

#include <QFile>

std::string ShippedFilePath(const std::string& name)
{
    return ":/rivo/" + name;
}

std::string ShippedFile(const std::string& name)
{
    QFile file(QString::fromStdString(ShippedFilePath(name)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
