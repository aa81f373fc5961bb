#include "framework/app/email_footer.h"

#include "framework/core/app_home.h"
#include "framework/db/kelm_ini.h"

namespace tarvo::app {

using namespace Qt::StringLiterals;

QString RodapePadraoEmail()
{
    return u"Mensagem enviada pelo Tarvo ERP, sistema de gestão para distribuidores."_s;
}

QString RodapeEmail()
{
    try {
        const db::KelmIni ini = db::KelmIni::load(homePath(u"KELM.INI"_s));
        return ini.value(u"EMAIL"_s, u"RODAPE"_s).value_or(RodapePadraoEmail()).trimmed();
    } catch (const std::exception &) {
        // A settings file that cannot be read keeps the house footer; the mail still goes.
        return RodapePadraoEmail();
    }
}

QString CorpoEmailComRodape(const QString &mensagem, const QString &quebraDeLinha)
{
    const QString rodape = RodapeEmail();
    if (rodape.isEmpty())
        return mensagem;
    return mensagem + quebraDeLinha + quebraDeLinha + rodape;
}

} // namespace tarvo::app
