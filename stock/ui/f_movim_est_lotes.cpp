// The batches with validity of the stock movement window: the panel "Controle de Validade"
// opened from "Lote Validade", the batches it hands back kept for the save, and the batches of
// a removed item.

#include "stock/ui/f_movim_est.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "stock/tdm_est.h"
#include "stock/ui/painel_lote_validade.h"

#include <QComboBox>
#include <QLineEdit>

namespace tarvo::stock {

namespace {

QString campoTexto(db::Dataset &d, const char *campo)
{
    if (!d.Active() || (d.IsEmpty() && d.State() != db::DatasetState::Insert))
        return QString();
    const db::Field &f = d.FieldByName(QString::fromLatin1(campo));
    return f.IsNull() ? QString() : f.AsString().trimmed();
}

} // namespace

void TF_movim_est::criaPainelValidade()
{
    pnlValidade = new TPainelLoteValidade(this);
    pnlValidade->cabecalhoEditando = [this] { return editandoCabecalho(); };
    pnlValidade->itemEditando = [this] { return editandoItem(); };
    pnlValidade->quantidadeItem = [this] {
        return campoTexto(est_->tbmvitem, "QTD").isEmpty()
                   ? 0.0
                   : est_->tbmvitem.FieldByName(QStringLiteral("QTD")).AsFloat();
    };
    pnlValidade->novoLote = [this](int contador) {
        const QString qtd = campoTexto(est_->tbmvitem, "QTD");
        return receipt::NovoLote(
            db::currentCompany(), est_->tbMovim.FieldByName(QStringLiteral("COD_DIV")).AsInteger(),
            campoTexto(est_->tbmvitem, "PRODUTO").toInt(),
            qtd.isEmpty() ? std::nullopt
                          : std::optional<double>(
                                est_->tbmvitem.FieldByName(QStringLiteral("QTD")).AsFloat()),
            contador);
    };
    pnlValidade->fechado = [this](const QList<receipt::LoteMovimento> &grade) {
        receipt::TransfereLotesTemporarios(grade, lotesMantidos);
        dblckFilEstoq->setFocus();
    };
}

void TF_movim_est::LoteValidadeClick()
{
    if (!editandoCabecalho())
        return;
    const QString produto = campoTexto(est_->tbmvitem, "PRODUTO");
    if (!editandoItem() && produto.isEmpty())
        return;
    if (!pnlValidade)
        criaPainelValidade();
    pnlValidade->move(114, 278);
    const QString numero = dbeLanc->text().trimmed();
    const int lanc = numero == QLatin1String("0") ? 0 : numero.toInt();
    QList<receipt::LoteMovimento> grade;
    if (!produto.isEmpty() && produto != QLatin1String("0")) {
        try {
            grade = receipt::CarregaLotesProduto(est_->Connection(), db::currentCompany(),
                                                 produto.toInt(), lanc);
        } catch (const Error &e) {
            MensagemSistema(e.message(), QStringLiteral("E"));
            return;
        }
        // What an earlier close of the panel kept for this product, not saved yet, shows too.
        QList<receipt::LoteMovimento> mantidos;
        for (const receipt::LoteMovimento &l : lotesMantidos)
            if (l.produto == produto.toInt())
                mantidos << l;
        receipt::TransfereLotesTemporarios(mantidos, grade);
    }
    pnlValidade->abre(grade);
}

void TF_movim_est::esqueceLotes()
{
    lotesMantidos.clear();
    if (pnlValidade) {
        pnlValidade->ContadorNovosLotes = 0;
        pnlValidade->SaldoLoteNegativo = 0;
        pnlValidade->hide();
    }
}

void TF_movim_est::removeLotesDoItem(const QString &produto)
{
    const int codigo = produto.trimmed().toInt();
    if (codigo <= 0)
        return;
    // A stored batch of the product with outputs keeps every batch of the product in the
    // movement; otherwise the save deletes them with the item.
    if (modo_ == Modo::Alterando) {
        try {
            if (const std::optional<QString> saidas = receipt::LotesComSaidas(
                    est_->Connection(), db::currentCompany(),
                    est_->tbMovim.FieldByName(QStringLiteral("LANC")).AsInteger(), codigo)) {
                MensagemSistema(*saidas, QStringLiteral("I"));
                return;
            }
        } catch (const Error &e) {
            MensagemSistema(e.message(), QStringLiteral("E"));
            return;
        }
    }
    lotesMantidos.removeIf([codigo](const receipt::LoteMovimento &l) {
        return l.produto == codigo;
    });
}

} // namespace tarvo::stock
