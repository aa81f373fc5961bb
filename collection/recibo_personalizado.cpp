#include "collection/recibo_personalizado.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace tarvo::collection {

using namespace Qt::StringLiterals;

QString PastaLayoutsBoleto()
{
    return homePath(u"layouts_boleto"_s);
}

QString LeReciboPersonalizado(const QString &dirConfigBoleto)
{
    const QString nome = QFileInfo(QString(dirConfigBoleto).replace(u'\\', u'/')).fileName();
    if (nome.isEmpty() || nome.startsWith(u'.'))
        throw Error(u"Arquivo de layout do boleto \"%1\" inválido."_s.arg(dirConfigBoleto));
    QFile f(QDir(PastaLayoutsBoleto()).filePath(nome));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error(u"Arquivo %1 não encontrado na pasta de layouts de boleto %2."_s.arg(
            nome, PastaLayoutsBoleto()));
    QTextStream in(&f);
    QString html;
    while (!in.atEnd())
        html += in.readLine().trimmed() + u"\r"_s;
    return html;
}

} // namespace tarvo::collection
