/*
 * Turns ready-made rows of text into a read-only table window. The constructor hides the inherited
 * maintenance actions, copies the rows into an item model shaped by the field list, then shows
 * that model in a view. Nothing is read from or written to a database here.
 */
#include "taxbooks/ui/frm_preview_integracao_contabil.h"

#include "taxbooks/integracao_contabil/geracao_integracao.h"

#include <QAction>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::taxbooks {

using namespace Qt::StringLiterals;

TfrmPreviewIntegracaoContabil::TfrmPreviewIntegracaoContabil(const QList<QStringList> &linhas,
                                                             QWidget *parent)
    : TfrmTempNewForm(parent)
{
    setObjectName(u"TfrmPreviewIntegracaoContabil"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"Pré visualização - Integração contábil"_s);
    for (QAction *a : {actNovo, actAlterar, actSalvar, actCancelar, actExcluir, actPesquisar,
                       actGrid, actLocalizar})
        if (a)
            a->setVisible(false);
    const QList<CampoPreview> &campos = CamposPreviewFolhamatic();
    modelo_ = new QStandardItemModel(0, int(campos.size()), this);
    for (int c = 0; c < campos.size(); ++c)
        modelo_->setHeaderData(c, Qt::Horizontal, campos[c].titulo);
    for (const QStringList &linha : linhas) {
        QList<QStandardItem *> itens;
        for (int c = 0; c < campos.size(); ++c) {
            // value(c) yields an empty string past the end of a short row, so each model row still
            // gets one cell per field.
            auto *item = new QStandardItem(linha.value(c));
            item->setEditable(false);
            if (campos[c].nome == u"sValorLanc"_s)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            itens << item;
        }
        modelo_->appendRow(itens);
    }
    wwdbgPreviewIntCont = new QTableView(body());
    wwdbgPreviewIntCont->setObjectName(u"wwdbgPreviewIntCont"_s);
    wwdbgPreviewIntCont->setModel(modelo_);
    // shown only: no key deletes or edits a row
    wwdbgPreviewIntCont->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Hidden fields stay in the model, so column c keeps matching campos[c] and position c of the
    // input row.
    for (int c = 0; c < campos.size(); ++c)
        wwdbgPreviewIntCont->setColumnHidden(c, !campos[c].visivel);
    wwdbgPreviewIntCont->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    (new QVBoxLayout(body()))->addWidget(wwdbgPreviewIntCont);
}

TfrmPreviewIntegracaoContabil::~TfrmPreviewIntegracaoContabil()
{
    // Qt's parent cleanup deletes view and model later; detaching first means the view holds no
    // model, whichever of them goes first.
    wwdbgPreviewIntCont->setModel(nullptr);
}

} // namespace tarvo::taxbooks
