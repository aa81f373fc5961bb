#pragma once

// The files of the MDF-e services in the branch's folders. The folder parameters are stored as
// the program always kept them (Windows separators, ending in one); names may carry a subfolder
// ("DADOS_CANCELAMENTO\..."). They are read as every stored folder is
// (framework/core/pasta_gravada.h): relative ones under the home folder, names matched without
// regard to case, a Windows drive refused.

#include <QByteArray>
#include <QString>

namespace tarvo::nfe {

// The folder of a parameter as a path of this system; "" when none is set.
QString PastaMDFe(const QString &stored);
bool PastaMDFeExiste(const QString &stored);
QString CaminhoMDFe(const QString &stored, const QString &nome);
// Written whole or not at all; the subfolders of the path are made when missing. Throws Error.
void GravaArquivoMDFe(const QString &path, const QByteArray &bytes);

} // namespace tarvo::nfe
