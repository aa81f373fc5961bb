// The boleto check of an instalment before its receipt: which boleto stands in the way and,
// for a user who may cancel it, the question that opens its cancellation. It only reads, and
// asks outside any transaction.

#include "receivables/baixa_lote_romaneio.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"

#include <QSqlQuery>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

std::optional<BoletoParcela> ConsultaBoletoParcela(db::Database &db, int company, int titulo,
                                                   int parcela, const QString &tipo,
                                                   const QString &serie, int branch)
{
    QSqlQuery q = db.exec(u"SELECT P.BOLID, B.SEUNUMERO FROM CR_PARCELAS P"
                          " JOIN CB_BOLETOCOBRANCA B ON B.COD_EMP = P.COD_EMP AND"
                          " B.NOSSONUMERO = P.BOLID"
                          " WHERE P.COD_EMP = ? AND P.TITULO = ? AND P.PARCELA = ? AND"
                          " P.TIPO = ? AND P.SERIE = ? AND P.COD_DIV = ? AND P.BOLID IS NOT NULL"_s,
                          {company, titulo, parcela, tipo, serie, branch});
    if (!q.next())
        return std::nullopt;
    return BoletoParcela{q.value(0).toInt(), q.value(1).toString().trimmed()};
}

bool TemDireitoCancelarBoleto(db::Database &db, int company, int user)
{
    return db.scalar(u"SELECT COUNT(*) FROM TUSUARIOS_MENU WHERE COD_EMPRESA = ? AND COD_USER = ?"
                     " AND UPPER(SISTEMA) = 'VENDAS' AND MENU = 6 AND ITEM = 3"_s,
                     {company, user})
               .toInt() > 0;
}

void SolicitaCancelamentoBoleto(db::Database &db, int company, int user,
                                const BoletoParcela &boleto,
                                const std::function<void(const BoletoParcela &)> &abreCancelamento)
{
    const bool direito = TemDireitoCancelarBoleto(db, company, user);
    const QString primeira =
        u"Boleto Num.: "_s + boleto.seuNumero + u" está relacionado com este título."_s;
    if (!direito) {
        MensagemSistema(primeira + u"\n"_s +
                            u"É preciso cancelar o Boleto para poder fazer a Liquidação."_s,
                        u"I"_s);
        return;
    }
    if (ConfirmacaoSistema(primeira + u"\n"_s +
                           u"É preciso cancelar o Boleto para poder fazer a baixa.\n"_s +
                           u"Deseja cancelar o Boleto?"_s) &&
        abreCancelamento)
        abreCancelamento(boleto);
}

} // namespace tarvo::receivables
