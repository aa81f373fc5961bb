#include "nfe/danfe_nota.h"

#include "framework/core/errors.h"

namespace tarvo::nfe {

QString nomeArquivoDanfe(int nf, const QString &serie)
{
    QString s = serie;
    s.remove(QLatin1Char(' '));
    return QStringLiteral("DANFE_%1_%2.PDF").arg(nf).arg(s);
}

std::optional<DanfeMontado> montaDanfe(TdmNFe &, const NotaDanfe &, const PerguntaSemLogotipo &)
{
    throw Error(QStringLiteral("DANFE ainda não disponível"));
}

QString geraPdfDanfeNota(TdmNFe &dm, const NotaDanfe &nota, const QString &pasta,
                         const PerguntaSemLogotipo &semLogotipo)
{
    montaDanfe(dm, nota, semLogotipo);
    return pasta;
}

} // namespace tarvo::nfe
