#include "sales/condicao_pagto_frete_pedido.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/text_collation.h"
#include "framework/db/transaction.h"
#include "receivables/titulo_pedido.h"
#include "sales/regras_pedido.h"

#include <optional>

namespace tarvo::sales {

namespace {

bool isS(const QString &value)
{
    return value.trimmed() == QLatin1String("S");
}

} // namespace

double RetornaFreteFixo(db::Database &db, const QString &uf, QString &falha)
{
    falha.clear();
    try {
        std::optional<db::Savepoint> savepoint;
        if (db.inTransaction())
            savepoint.emplace(db);
        const QVariant freight = db.scalar(
            QStringLiteral("SELECT VR_FRETE FROM VD_FRETE_FIXO WHERE COD_EMP = ? AND UF = ?"),
            {db::currentCompany(), uf.trimmed()});
        if (savepoint)
            savepoint->release();
        return freight.isNull() ? 0.0 : ArredondaValor(freight.toDouble(), 2);
    } catch (const std::exception &e) {
        falha = QStringLiteral("Erro ao pesquisar frete fixo ref. UF do cliente. Msg Orig.: ") +
                errorMessage(e);
        return 0.0;
    }
}

bool CondicaoPagtoAlteravel(const QString &habDesabAltCondPagto, const QString &habAltCpgPedVda)
{
    return isS(habDesabAltCondPagto) && isS(habAltCpgPedVda);
}

bool MostraFretePedido(bool separacaoAutomatizadaAberta, const QString &habDespPedVenda,
                       const QString &tipoFormPed)
{
    return !separacaoAutomatizadaAberta && isS(habDespPedVenda) &&
           tipoFormPed.trimmed() == QLatin1String("5");
}

bool PropoeFreteFixo(const QString &habDespPedVenda, const QString &uf, const QString &tipoFormPed)
{
    return MostraFretePedido(false, habDespPedVenda, tipoFormPed) && !uf.trimmed().isEmpty();
}

double FreteDigitado(double typed)
{
    return typed > 0 ? typed : 0.0;
}

PropostaCondicao PropostaAtivacao(int cpgCliente, bool alterandoPedido, bool pedidoEmEdicao,
                                  bool pedidoInserindo, bool temCodPagto, bool condicaoEscolhida)
{
    if (cpgCliente <= 0)
        return PropostaCondicao::Nenhuma;
    if (alterandoPedido && pedidoEmEdicao && temCodPagto)
        return PropostaCondicao::DoPedido;
    if (!alterandoPedido && pedidoInserindo && !condicaoEscolhida)
        return PropostaCondicao::DoCliente;
    return PropostaCondicao::Nenhuma;
}

bool MantemCondicaoEscolhida(const QString &apelidoTipoMovto)
{
    return apelidoTipoMovto.trimmed() == QLatin1String(kApelidoRascunhoAfv);
}

QString AutorizacaoCondicaoEscolhida(db::Database &db, int company, int condition)
{
    return CondicaoPagtoBaixaEstoque(db, company, condition) ? QString()
                                                             : QStringLiteral("SEMGERVDA");
}

void RecarregaCondicoesPagto(db::Dataset &terms, db::Dataset &instalments)
{
    instalments.Close();
    terms.Close();
    // The list is the current company's only: every company keeps its own terms.
    terms.setSql(QStringLiteral("SELECT * FROM TCPG WHERE COD_EMP = ? ORDER BY DESCRICAO") +
                 db::textCollationClause(terms.database()->engine()));
    terms.setParams({db::currentCompany()});
    terms.Open();
    instalments.Open();
}

bool PosicionaCondicaoPagto(db::Dataset &terms, int condition)
{
    return terms.Active() && terms.Locate(QStringLiteral("COD_PAGTO"), condition);
}

bool AtualizaPrimeiroVencimento(db::Database &db, db::Dataset &terms, db::Dataset &instalments,
                                db::Dataset &pedido, const db::Dataset &parcelasPedido)
{
    if (!terms.Active() || terms.IsEmpty() || parcelasPedido.Active())
        return false;
    const auto instalment = [&instalments](const char *name) {
        if (!instalments.Active() || instalments.IsEmpty())
            return 0;
        return instalments.FieldByName(QString::fromLatin1(name)).AsInteger();
    };
    const QDate due = receivables::RetornaVencimento(
        db, pedido.FieldByName(QStringLiteral("DT_ENTREGA")).AsDateTime().date(),
        terms.FieldByName(QStringLiteral("TIPO_VENCIMENTO")).AsInteger(), instalment("PARCELA"),
        instalment("INTERVALO"), instalment("DIA_SEMANA_VENC"), instalment("DIA_FIXO_VENC"));
    pedido.FieldByName(QStringLiteral("DT_VECTO"))
        .SetValue(due.isValid() ? QVariant(QDateTime(due, QTime(0, 0))) : QVariant());
    return true;
}

} // namespace tarvo::sales
