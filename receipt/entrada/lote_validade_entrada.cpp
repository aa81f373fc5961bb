#include "receipt/entrada/lote_validade_entrada.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "stock/entrada_nproc_routines.h"

namespace tarvo::receipt {

std::optional<QString> LotesValidadeItem::RecusaAbertura(const ItemXMLEntrada &item)
{
    if (item.ProdutoVinc != 0)
        return std::nullopt;
    return QStringLiteral("Ajuste o item posicionado antes de inserir sua Validade.");
}

LotesValidadeItem::LotesValidadeItem(NFeEntrada &recebimento, int indiceItem)
    : r_(recebimento), indice_(indiceItem)
{
}

QList<int> LotesValidadeItem::lotes() const
{
    QList<int> l;
    for (qsizetype i = 0; i < r_.cdsLoteValidade.size(); ++i) {
        const LoteValidadeEntrada &lote = r_.cdsLoteValidade.at(i);
        if (lote.COD_PROD == item().ProdutoVinc && lote.ITEM == item().ITEM)
            l << int(i);
    }
    return l;
}

LoteValidadeEntrada &LotesValidadeItem::lote(int posicao)
{
    return r_.cdsLoteValidade[lotes().at(posicao)];
}

void LotesValidadeItem::Adiciona()
{
    LoteValidadeEntrada l;
    l.COD_EMP = r_.empresa();
    l.COD_FIL = r_.filial;
    l.COD_PROD = item().ProdutoVinc;
    l.ITEM = item().ITEM;
    l.SLD_INICIAL = item().QtdVinc;
    r_.cdsLoteValidade << l;
}

void LotesValidadeItem::CompletaValidade(LoteValidadeEntrada &lote)
{
    if (lote.DT_FABRICACAO.isValid() && !lote.DT_VALIDADE.isValid())
        lote.DT_VALIDADE = lote.DT_FABRICACAO.addDays(90);
}

bool LotesValidadeItem::Remove(int posicao)
{
    const int indice = lotes().at(posicao);
    if (r_.cdsLoteValidade.at(indice).SAIDAS > 0) {
        MensagemSistema(QStringLiteral("Registro não pode ser removido pois já possui saídas para "
                                       "o lote selecionado!"),
                        QStringLiteral("I"));
        return false;
    }
    r_.cdsLoteValidade.removeAt(indice);
    return true;
}

bool LotesValidadeItem::PodeFechar(const QDate &hoje)
{
    loteComFalha = -1;
    const QList<int> meus = lotes();
    if (meus.isEmpty())
        return true;
    const auto falha = [this](int posicao, const char *texto) {
        loteComFalha = posicao;
        MensagemSistema(QString::fromUtf8(texto), QStringLiteral("E"));
        return false;
    };
    double soma = 0;
    for (int p = 0; p < meus.size(); ++p) {
        const LoteValidadeEntrada &l = r_.cdsLoteValidade.at(meus.at(p));
        if (!l.SLD_INICIAL || !(ArredondaValor(*l.SLD_INICIAL, 0) > 0))
            return falha(p, "Saldo Inicial deve ser maior que zero! ");
        if (l.DT_FABRICACAO.isValid() && l.DT_FABRICACAO > hoje)
            return falha(p, "Data de Fabricação maior que data atual! ");
        if (!l.DT_FABRICACAO.isValid())
            return falha(p, "Por favor, preencha a data de fabricação da linha inserida! ");
        if (!l.DT_VALIDADE.isValid() || l.DT_VALIDADE < hoje)
            return falha(p, "Data de Validade menor que data atual! ");
        if (l.DT_FABRICACAO > l.DT_VALIDADE)
            return falha(p, "Data de Validade menor que Data de Fabricação! ");
        soma = ArredondaValor(soma + *l.SLD_INICIAL, 3);
    }
    if (soma != ArredondaValor(item().QtdVinc.value_or(0), 3))
        return falha(-1, "A soma das quantidades dos lotes inseridos divergem da quantidade de "
                         "produtos da nota em questão! ");
    return true;
}

void LotesValidadeItem::Grava(int lanc) const
{
    db::Database &db = r_.db();
    if (!db.inTransaction())
        throw Error(QStringLiteral("Os lotes do item são gravados dentro da gravação da nota."));
    const QList<int> meus = lotes();
    if (meus.isEmpty())
        return;
    // The generic next code of the column (ProximoCodigo): the counter starts above the rows
    // already there and keeps two workstations from taking one key.
    const qint64 maior =
        db.scalar(QStringLiteral("SELECT COALESCE(MAX(ID_LOTEVALIDADE), 0) FROM "
                                 "CE_LOTEVALIDADE_NPROC"))
            .toLongLong();
    for (int i : meus) {
        const LoteValidadeEntrada &l = r_.cdsLoteValidade.at(i);
        const qint64 id = db::nextCounterValue(
            db, QStringLiteral("ProximoCodigo"),
            QStringLiteral("CE_LOTEVALIDADE_NPROC.ID_LOTEVALIDADE"), maior);
        const double inicial = l.SLD_INICIAL.value_or(0);
        stock::SP_ERP_INSERE_LOTEVALIDADE_NPROC(
            db, {.PID_LOTEVALIDADE = id,
                 .PCOD_EMP = l.COD_EMP,
                 .PCOD_FIL = r_.filial,
                 .PCOD_PROD = l.COD_PROD,
                 .PITEM = l.ITEM,
                 // The validity's day, month and year digits, day first: 05/01/2026 is 5012026.
                 .PNUM_LOTE =
                     l.DT_VALIDADE.isValid()
                         ? std::optional(l.DT_VALIDADE.toString(QStringLiteral("ddMMyyyy")).toInt())
                         : std::nullopt,
                 .PLANC = lanc,
                 .PDT_VALIDADE = l.DT_VALIDADE,
                 .PDT_FABRIC = l.DT_FABRICACAO,
                 .PSLD_INICIAL = inicial,
                 .PSAIDAS = l.SAIDAS,
                 .PSLD_FINAL = ArredondaValor(inicial - l.SAIDAS, 3),
                 .PLOTE_FORNECEDOR = l.LOTE_FORNECEDOR});
    }
}

} // namespace tarvo::receipt
