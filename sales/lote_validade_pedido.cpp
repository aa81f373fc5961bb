#include "sales/lote_validade_pedido.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/server_clock.h"

#include <QSqlQuery>

namespace tarvo::sales {

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

void informa(const char *mensagem)
{
    MensagemSistema(text(mensagem), text("I"));
}

// Quantities are kept with 3 decimals; comparing them there keeps binary noise out.
double quantidade(double value)
{
    return ArredondaValor(value, 3);
}

} // namespace

LoteValidadeItem::LoteValidadeItem(db::Database &db, db::Dataset &item, db::Dataset &lotes,
                                   int empresa, int filial)
    : db_(db), item_(item), lotes_(lotes), empresa_(empresa), filial_(filial)
{
}

double LoteValidadeItem::QuantidadeItem() const
{
    return quantidade(item_.FieldByName(text("QTD")).AsFloat());
}

int LoteValidadeItem::Produto() const
{
    return item_.FieldByName(text("COD_PROD")).AsString().trimmed().toInt();
}

double LoteValidadeItem::QuantidadeVinculada()
{
    if (!lotes_.Active())
        return 0;
    lotes_.CheckBrowseMode();
    double soma = 0;
    const db::Bookmark volta = lotes_.GetBookmark();
    for (lotes_.First(); !lotes_.Eof(); lotes_.Next())
        soma += lotes_.FieldByName(text("QTD_UTILIZ_LOTE")).AsFloat();
    if (lotes_.BookmarkValid(volta))
        lotes_.GotoBookmark(volta);
    return quantidade(soma);
}

double LoteValidadeItem::QuantidadeRestanteLotes()
{
    return quantidade(QuantidadeItem() - QuantidadeVinculada());
}

bool LoteValidadeItem::ValidaQuantidadeLotes(bool fechando, const QString &apelido)
{
    if (lotes_.Active())
        lotes_.CheckBrowseMode();
    const double vinculada = QuantidadeVinculada();
    const double pedida = QuantidadeItem();
    if (!fechando) {
        // Links already above the item (its quantity was lowered) would make the next link
        // negative: refused as the full case is.
        if (vinculada >= pedida) {
            informa("Quantidade informada no(s) lote(s) atingiu a quantidade do pedido!\n"
                    "Impossível continuar!");
            return false;
        }
        return true;
    }
    if (!lotes_.Active() || lotes_.IsEmpty())
        return true;
    if (vinculada > pedida) {
        MensagemSistema(text("Quantidade informada no(s) lote(s) ultrapassa a quantidade do "
                             "pedido!\nImpossível continuar!"),
                        text("E"));
        return false;
    }
    if (vinculada == pedida)
        return true;
    return ConfirmacaoSistema(apelido + text(", quantidade informada no(s) lote(s) é menor que a "
                                             "quantidade do pedido!\nDeseja continuar?"),
                              text("N"));
}

bool LoteValidadeItem::PesquisaLote(const QString &codigoLote, double &saldo, int &idLote)
{
    saldo = 0;
    idLote = 0;
    try {
        // The typed code is a bound value: a quote in it is just a character of the code.
        QSqlQuery q = db_.exec(text("SELECT SLD_FINAL, ID_LOTEVALIDADE FROM CE_LOTEVALIDADE "
                                    "WHERE COD_EMP = ? AND COD_FIL = ? AND COD_PROD = ? "
                                    "AND LOTE_FORNECEDOR = ?"),
                               {empresa_, filial_, Produto(), codigoLote.trimmed()});
        if (!q.next()) {
            informa("Lote não encontrado para este produto!");
            return false;
        }
        saldo = quantidade(q.value(0).toDouble());
        idLote = q.value(1).toInt();
    } catch (const Error &e) {
        MensagemSistema(text("ERRO ao pesquisar Lote Validade!\nMsg.Original: ") + e.message(),
                        text("E"));
        return false;
    }
    if (lotes_.Active() && lotes_.Locate(text("NUM_LOTE"), idLote)) {
        informa("Lote já vinculado ao produto!\n"
                "Caso necessário, altere a quantidade no grid ao lado.");
        return false;
    }
    return true;
}

void LoteValidadeItem::VinculaLote(int idLote, double qtd)
{
    lotes_.Append();
    for (const char *campo : {"COD_EMP", "COD_PED", "ITEM"})
        lotes_.FieldByName(text(campo)).SetValue(item_.FieldByName(text(campo)).Value());
    lotes_.FieldByName(text("COD_PROD")).SetValue(Produto());
    lotes_.FieldByName(text("NUM_LOTE")).SetValue(idLote);
    lotes_.FieldByName(text("QTD_UTILIZ_LOTE")).SetValue(qtd);
    // The link's stamp and origin, where the dataset keeps them.
    if (db::Field *baixa = lotes_.FindField(text("DT_BAIXA")))
        baixa->SetValue(db::DataHoraServidor(db_));
    if (db::Field *tipo = lotes_.FindField(text("TIPO_INCLUSAO")))
        tipo->SetValue(text("M"));
    lotes_.Post();
}

bool LoteValidadeItem::AdicionaLote(const QString &codigoLote)
{
    if (codigoLote.trimmed().isEmpty()) {
        informa("Informe o código do lote!");
        return false;
    }
    if (!ValidaQuantidadeLotes(false))
        return false;
    double saldo = 0;
    int idLote = 0;
    if (!PesquisaLote(codigoLote, saldo, idLote))
        return false;
    if (saldo <= 0) {
        informa("Lote não possui saldo disponível para vincular no pedido!");
        return false;
    }
    const double restante = QuantidadeRestanteLotes();
    if (saldo >= restante) {
        VinculaLote(idLote, restante);
        return true;
    }
    MensagemSistema(
        text("Saldo disponível no lote é menor que a quantidade restante a ser vinculado no "
             "produto do pedido de venda!\nVínculo será criado, porém faltará ainda vincular a "
             "quantidade restante.\nQuantidade restante: ") +
            formatFloat(text("#,0.000;-#,0.000"), quantidade(restante - saldo)),
        text("I"));
    VinculaLote(idLote, saldo);
    return true;
}

bool LoteValidadeItem::RemoveLote(const QString &nomeUsuario)
{
    if (!lotes_.Active() || lotes_.IsEmpty())
        return false;
    if (!ConfirmacaoSistema(nomeUsuario + text(", deseja realmente remover o vínculo com o Lote?"),
                            text("N")))
        return false;
    lotes_.Delete();
    return true;
}

} // namespace tarvo::sales
