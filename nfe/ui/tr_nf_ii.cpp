#include "nfe/ui/tr_nf_ii.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "nfe/formulario_nf_modelo2.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::nfe {

using namespace Qt::StringLiterals;

TR_nfII::TR_nfII(db::Database &db, int empresa, QWidget *parent)
    : TR_nf(db, empresa, u"R_nfII"_s, Caption(), parent)
{
}

QString TR_nfII::Caption()
{
    return u":: Impressão da NF II ::"_s;
}

std::unique_ptr<FormularioNF> TR_nfII::criaFormulario(const report::RawDestination &destino,
                                                      bool /*reimpressao*/)
{
    QSqlQuery q = banco().exec(u"SELECT * FROM NF_CFG_P WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                               {empresa(), filial()});
    QVariantMap configuracao;
    if (q.next())
        for (int c = 0; c < q.record().count(); ++c)
            configuracao.insert(q.record().fieldName(c).toUpper(), q.value(c));
    // Refused before anything is numbered or sent to the printer.
    const QString recusa = RecusaConfiguracaoModeloII(configuracao, filial());
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"E"_s);
        return nullptr;
    }
    return CriaFormularioModeloII(destino, configuracao.value(u"LINHAS_POL"_s).toInt());
}

} // namespace tarvo::nfe
