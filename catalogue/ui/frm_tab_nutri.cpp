/*
 * Shows the nutrition rows of one product in a grid and adds or removes rows through the functions
 * of product_nutrition. Executa creates the window, gives it the company and product code, then
 * blocks in a local event loop until the window is destroyed. The show event opens the dataset for
 * that product and the close event closes it again, so the dataset is open only around the
 * window's life on screen. Errors end in a message here and do not travel on into Qt's event
 * dispatch.
 */
#include "catalogue/ui/frm_tab_nutri.h"

#include "catalogue/product_nutrition.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::catalogue {

TfrmTabelaNutricional::TfrmTabelaNutricional(db::Dataset &rows, QWidget *parent)
    : TfrmTempNewForm(parent), rows_(rows)
{
    setObjectName(QStringLiteral("frmTabelaNutricional"));
    setWindowTitle(Caption());
    model_ = new db::DatasetModel(&rows_, this);
    grdNutri = new QTableView(body());
    grdNutri->setObjectName(QStringLiteral("grdNutri"));
    grdNutri->setModel(model_);
    grdNutri->verticalHeader()->hide();
    grdNutri->horizontalHeader()->setStretchLastSection(true);
    btnIncluir = new QPushButton(QStringLiteral("Incluir"), body());
    btnIncluir->setObjectName(QStringLiteral("btnIncluir"));
    btnExcluir = new QPushButton(QStringLiteral("Excluir"), body());
    btnExcluir->setObjectName(QStringLiteral("btnExcluir"));
    connect(btnIncluir, &QPushButton::clicked, this, [this] { btnIncluirClick(); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { btnExcluirClick(); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnIncluir);
    buttons->addWidget(btnExcluir);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(body());
    layout->addWidget(grdNutri, 1);
    layout->addLayout(buttons);
    resize(460, 340);
}

QString TfrmTabelaNutricional::Caption()
{
    return QStringLiteral("Tabela Nutricional");
}

void TfrmTabelaNutricional::Executa(db::Dataset &rows, int company, const QString &productCode,
                                    bool editing, QWidget *parent)
{
    // The guarded pointer turns null if the window is destroyed while being shown; the test before
    // exec then skips a loop that nothing would end.
    QPointer<TfrmTabelaNutricional> form = new TfrmTabelaNutricional(rows, parent);
    form->setWindowFlag(Qt::Window);
    form->CodEmpresa = company;
    form->CodProduto = productCode;
    if (!editing)
        form->SomenteLeitura();
    // Centres by subtracting half the window: on a free area of 1920 by 1040 at the origin the
    // centres are (959, 519) and (229, 169) for 460 by 340, so the window goes to (730, 350).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        form->move(screen->availableGeometry().center() - form->rect().center());
    form->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // Waits for destruction, not for hiding, so the window has to be deleted when it closes for
    // the caller to continue.
    connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form->show();
    if (form)
        loop.exec();
}

void TfrmTabelaNutricional::SomenteLeitura()
{
    btnIncluir->setEnabled(false);
    btnExcluir->setEnabled(false);
    model_->setReadOnly(true);
    grdNutri->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

int TfrmTabelaNutricional::produto() const
{
    // Blank or non-numeric text gives 0, while " 42 " gives 42.
    return CodProduto.trimmed().toInt();
}

void TfrmTabelaNutricional::FormShow()
{
    try {
        abreTabelaNutricional(rows_, produto());
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), QStringLiteral("E"));
    }
}

void TfrmTabelaNutricional::btnIncluirClick()
{
    try {
        incluiLinhaNutricional(rows_, CodEmpresa, produto());
    } catch (const db::AbortError &) {
        return;
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), QStringLiteral("E"));
        return;
    }
    stbPainel0->setText(QString::fromUtf8("Incluído..."));
}

void TfrmTabelaNutricional::btnExcluirClick()
{
    try {
        excluiLinhaNutricional(rows_);
    } catch (const db::AbortError &) {
        return;
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), QStringLiteral("E"));
        return;
    }
    stbPainel0->setText(QString::fromUtf8("Excluído..."));
}

void TfrmTabelaNutricional::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    FormShow();
}

void TfrmTabelaNutricional::closeEvent(QCloseEvent *event)
{
    // The template handles the event first; the rows are closed here but not destroyed, as the
    // window holds only a reference to them.
    TfrmTempNewForm::closeEvent(event);
    fechaTabelaNutricional(rows_);
}

} // namespace tarvo::catalogue
