/*
 * Builds the detail and list pages of the packaging register and ties a product to each record by
 * its code. The template's hooks switch the product controls on for a new or altered record and
 * off after a save or cancel. The button and the focus on the description editor run the same
 * routine: with a code in the record it shows the description, without one it opens the lookup
 * window and waits for it to close. The choice is then read from tbProd of the stock data module
 * and written to the record being edited.
 */
#include "catalogue/ui/frm_embalagem.h"

#include "catalogue/packaging_register.h"
#include "catalogue/tdm_est2.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/tarvo_application.h"
#include "stock/tdm_est.h"
#include "stock/ui/stock_windows.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

namespace tarvo::catalogue {

TfrmEmbalagem::TfrmEmbalagem(QWidget *parent)
    : TfrmEmbalagem(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmEmbalagem::TfrmEmbalagem(db::Database &db, QWidget *parent)
    : TfrmCadastroAuxiliar(Cadastro::Embalagem, db, parent),
      stockModule_([] { return stock::programStockModule(); })
{
    addText("dbeCodigo", "COD_EMB", QStringLiteral("Código"));
    addText("dbeDescricao", "DESCRICAO", QStringLiteral("Descrição"), 30, true);
    addNumber("dbePesoMin", "PESO_MIN", QStringLiteral("Peso Mín."), 3);
    addNumber("dbePesoMax", "PESO_MAX", QStringLiteral("Peso Max."), 3);
    dbeCodProd = addNumber("dbeCodProd", "COD_PROD", QStringLiteral("Produto Vinculado"), 0);
    edtDescrProduto = new QLineEdit(tbsDetalhe);
    edtDescrProduto->setObjectName(QStringLiteral("edtDescrProduto"));
    edtDescrProduto->setReadOnly(true);
    // The editor is read-only, so entering it can serve as a request for the product; eventFilter
    // catches its FocusIn.
    edtDescrProduto->installEventFilter(this);
    addWidget(edtDescrProduto);
    btnPesquisarProduto = new QPushButton(QStringLiteral("Pesquisar"), tbsDetalhe);
    btnPesquisarProduto->setObjectName(QStringLiteral("btnPesquisarProduto"));
    addWidget(btnPesquisarProduto);
    addLabel(QStringLiteral("(Utilizado na rotina Composição de Kit)"));
    setGridColumns({{QStringLiteral("COD_EMB"), QStringLiteral("Código")},
                    {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                    {QStringLiteral("COD_PROD"), QStringLiteral("Cód Produto")},
                    {QStringLiteral("PESO_MIN"), QStringLiteral("Peso Mín.")},
                    {QStringLiteral("PESO_MAX"), QStringLiteral("Peso Max.")}});
    connect(btnPesquisarProduto, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisarProdutoClick(); }); });
    // The description comes from a separate query, so it is fetched again on each arrival at the
    // detail page.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        if (pgcPrincipal->currentWidget() == tbsDetalhe)
            ui::guarded([this] { tbsDetalheEnter(); });
    });
    enableProductControls(false);
}

void TfrmEmbalagem::setStockModule(std::function<stock::Tdm_est *()> source)
{
    // The function is kept and called at each lookup, not here. An empty function, or one that
    // returns null, makes the lookup end without a choice.
    stockModule_ = std::move(source);
}

void TfrmEmbalagem::enableProductControls(bool enabled)
{
    edtDescrProduto->setEnabled(enabled);
    btnPesquisarProduto->setEnabled(enabled);
}

void TfrmEmbalagem::afterNew()
{
    enableProductControls(true);
}

void TfrmEmbalagem::afterAlter()
{
    enableProductControls(true);
}

void TfrmEmbalagem::afterSave()
{
    enableProductControls(false);
}

void TfrmEmbalagem::afterCancel()
{
    enableProductControls(false);
}

bool TfrmEmbalagem::beforeSave()
{
    // The editors write what is typed as it is typed: nothing is left in them to post.
    return true;
}

bool TfrmEmbalagem::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtDescrProduto && event->type() == QEvent::FocusIn)
        ui::guarded([this] { edtDescrProdutoEnter(); });
    // The event goes on to the base class in both cases, so the focus change still completes.
    return TfrmCadastroAuxiliar::eventFilter(watched, event);
}

void TfrmEmbalagem::showProduct()
{
    // Cleared first, so that a null code, a failed query or an unknown product leaves no
    // description of an earlier record.
    edtDescrProduto->clear();
    const db::Field &code = registros().FieldByName(QStringLiteral("COD_PROD"));
    if (code.IsNull() || code.AsLargeInt() == 0)
        return;
    bool found = false;
    QString description;
    try {
        description = descricaoProdutoEmbalagem(*registros().database(), currentCompany(),
                                                code.AsInteger(), found);
    } catch (const Error &e) {
        MensagemSistema(QStringLiteral("ERRO ao pesquisar Produto!\rMsg.Original: ") + e.message(),
                        QStringLiteral("E"));
        return;
    }
    if (!found) {
        MensagemSistema(QStringLiteral("Produto não localizado!"), QStringLiteral("I"));
        dbeCodProd->setFocus();
        return;
    }
    edtDescrProduto->setText(description);
}

void TfrmEmbalagem::btnPesquisarProdutoClick()
{
    edtDescrProduto->clear();
    db::Dataset &rows = registros();
    const db::Field &code = rows.FieldByName(QStringLiteral("COD_PROD"));
    // The lookup window opens only while the code is null or 0. To link a different product, the
    // present code has to be emptied first.
    if (!code.IsNull() && code.AsLargeInt() != 0) {
        showProduct();
        return;
    }
    QWidget *lookup = CriaFormPorNome(QStringLiteral("TF_tabProd"));
    if (!lookup) {
        MensagemSistema(QStringLiteral("Rotina ainda não disponível"), QStringLiteral("I"));
        return;
    }
    // A normal window, centred on the screen and shown modally.
    lookup->setParent(nullptr);
    lookup->hide();
    // Screen centre minus the window's own centre gives its top-left corner: (959, 539) less (199,
    // 149) puts a 400 by 300 window at (760, 390) on a free 1920 by 1080 area.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        lookup->move(screen->availableGeometry().center() - lookup->rect().center());
    // A dialog blocks in exec and is deleted here. Another kind of widget deletes itself on
    // closing, and its destroyed signal ends the local loop, connected before the window is shown.
    if (auto *dialog = qobject_cast<QDialog *>(lookup)) {
        dialog->exec();
        delete dialog;
    } else {
        QPointer<QWidget> guard(lookup);
        lookup->setAttribute(Qt::WA_DeleteOnClose);
        lookup->setWindowModality(Qt::ApplicationModal);
        QEventLoop loop;
        connect(lookup, &QObject::destroyed, &loop, &QEventLoop::quit);
        lookup->show();
        loop.exec();
    }

    stock::Tdm_est *est = stockModule_ ? stockModule_() : nullptr;
    if (!est || !est->tbProd.Active() || est->tbProd.IsEmpty())
        return;
    const db::Field &chosen = est->tbProd.FieldByName(QStringLiteral("COD_PROD"));
    if (chosen.IsNull() || chosen.AsLargeInt() == 0)
        return;
    // The record is written only in Insert or Edit, so a choice made while browsing changes
    // nothing.
    if (rows.State() != db::DatasetState::Insert && rows.State() != db::DatasetState::Edit)
        return;
    rows.FieldByName(QStringLiteral("COD_PROD")).SetValue(chosen.AsLargeInt());
    edtDescrProduto->setText(est->tbProd.FieldByName(QStringLiteral("DESCRICAO")).AsString());
}

void TfrmEmbalagem::edtDescrProdutoEnter()
{
    if (!edtDescrProduto->isEnabled())
        return;
    btnPesquisarProdutoClick();
}

void TfrmEmbalagem::tbsDetalheEnter()
{
    showProduct();
}

} // namespace tarvo::catalogue
