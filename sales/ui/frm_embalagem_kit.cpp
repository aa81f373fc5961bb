/*
 * Lists the packagings of a row set and gives back the index of the chosen row, or -1. Enter and
 * double click both end in EscolheLinha, which asks for confirmation when the stock is below the
 * number of kits and then accepts. Grid rows and rows of the set share the same index, so the grid
 * has to keep the order in which the lines were added.
 */
#include "sales/ui/frm_embalagem_kit.h"

#include "framework/core/messages.h"
#include "sales/ui/frm_assistente_composicao_kit_grade.h"

#include <QKeyEvent>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

QString TfrmEmbalagemKit::Caption()
{
    return u":: Composição de Kit - Embalagem ::"_s;
}

// The row set is kept by reference and read again when a row is chosen, so it must live as long as
// the dialog.
TfrmEmbalagemKit::TfrmEmbalagemKit(const db::RowSet &embalagens, int kits, QWidget *parent)
    : QDialog(parent), embalagens_(embalagens), kits_(kits)
{
    setObjectName(u"frmEmbalagemKit"_s);
    setWindowTitle(Caption());
    // No border icons: the dialog is left with a choice or with Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(760, 360);
    auto *v = new QVBoxLayout(this);
    v->addWidget(new QLabel(u"Selecione a Embalagem à ser utilizada nesta composição:"_s, this));
    grdEmbalagens = criaGrade(this, u"grdEmbalagens"_s);
    model_ = new QStandardItemModel(this);
    grdEmbalagens->setModel(model_);
    v->addWidget(grdEmbalagens, 1);
    v->addWidget(new QLabel(u"Pressione ENTER ou dê dois Clicks para selecionar a embalagem, ou"
                            " pressione ESC para sair."_s,
                            this));
    QList<LinhaGrade> linhas;
    for (qsizetype r = 0; r < embalagens.rows.size(); ++r) {
        LinhaGrade l;
        // The same test as in EscolheLinha, so a red row is one that will ask. For 10 kits a stock
        // of 8 is red and a stock of 10 is not.
        l.vermelha = embalagens.value(r, u"SALDO_ESTOQUE"_s).toDouble() < kits;
        l.valores = {embalagens.value(r, u"COD_EMB"_s),  embalagens.value(r, u"DESCRICAO_EMB"_s),
                     embalagens.value(r, u"COD_PROD"_s), embalagens.value(r, u"DESCRICAO_PROD"_s),
                     embalagens.value(r, u"VR_VENDA"_s), embalagens.value(r, u"SALDO_ESTOQUE"_s)};
        linhas << l;
    }
    preencheGrade(grdEmbalagens, model_,
                  {{u"Código Emb."_s, ColunaGrade::Inteiro},
                   {u"Descrição Emb."_s, ColunaGrade::Texto},
                   {u"Código Produto"_s, ColunaGrade::Inteiro},
                   {u"Descrição Prod."_s, ColunaGrade::Texto},
                   {u"Vr. Venda"_s, ColunaGrade::Dinheiro},
                   {u"Estoque"_s, ColunaGrade::Quantidade}},
                  linhas);
    // With a current row from the start, Enter works without moving first.
    if (model_->rowCount() > 0)
        grdEmbalagens->setCurrentIndex(model_->index(0, 0));
    connect(grdEmbalagens, &QTableView::doubleClicked, this,
            [this](const QModelIndex &i) { EscolheLinha(i.row()); });
    grdEmbalagens->setFocus();
}

// The index refers to the caller's row set. Leaving with Esc never sets escolhida_, which stays at
// -1.
int TfrmEmbalagemKit::Escolhe(const db::RowSet &embalagens, int kits, QWidget *parent)
{
    TfrmEmbalagemKit dlg(embalagens, kits, parent);
    dlg.exec();
    return dlg.Escolhida();
}

void TfrmEmbalagemKit::EscolheLinha(int row)
{
    // An empty grid has no current index, and its row arrives here as -1.
    if (row < 0 || row >= embalagens_.rows.size())
        return;
    if (embalagens_.value(row, u"SALDO_ESTOQUE"_s).toDouble() < kits_ &&
        !ConfirmacaoSistema(u"A embalagem selecionada não possui estoque suficiente para atender"
                            " a quantidade total de composições! Deseja incluí-la mesmo assim?"_s,
                            u"S"_s))
        return;
    escolhida_ = row;
    accept();
}

void TfrmEmbalagemKit::keyPressEvent(QKeyEvent *event)
{
    // Both Enter keys choose the current row; other keys go on to QDialog, where Esc rejects.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        EscolheLinha(grdEmbalagens->currentIndex().row());
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tarvo::sales
