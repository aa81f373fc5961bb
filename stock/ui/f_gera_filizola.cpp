/*
 * Builds the scale export form and turns what is on screen into one ScaleExportRequest. The
 * constructor creates and wires the widgets, each show that the program itself causes refills the
 * price lists of the current company, and the execute button reads the fields, calls
 * exportScaleFiles and closes the window. The widgets hold the whole state of the form, so the
 * request carries their contents at the moment of the click. The window deletes itself when
 * closed, so it must live on the heap and its creator must not use the pointer afterwards.
 */
#include "stock/ui/f_gera_filizola.h"

#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/tarvo_application.h"
#include "stock/scale_export.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvo::stock {

namespace {

using db::currentCompany;

using ui::guarded;

// Fills the caller's two pointers through the references, so the members passed in are valid once
// this returns. Both buttons share the box as parent, which is what makes Qt treat them as
// exclusive and apart from the other group. The first option starts checked, so a group has a
// choice from the start: Preço here, Filizola in the other.
QGroupBox *radioGroup(QWidget *parent, const QString &title, QRadioButton *&first,
                      const QString &firstText, QRadioButton *&second, const QString &secondText)
{
    auto *box = new QGroupBox(title, parent);
    first = new QRadioButton(firstText, box);
    second = new QRadioButton(secondText, box);
    first->setChecked(true);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(first);
    layout->addWidget(second);
    return box;
}

} // namespace

TF_gera_filizola::TF_gera_filizola(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("F_gera_filizola"));
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);

    // Shown with the platform's separators; BitBtn1Click turns them back before building the
    // request.
    edtPasta = new QLineEdit(QDir::toNativeSeparators(QDir::currentPath()), this);
    edtPasta->setObjectName(QStringLiteral("dlb"));
    btnPasta = new QPushButton(QStringLiteral("..."), this);
    btnPasta->setObjectName(QStringLiteral("btnPasta"));
    connect(btnPasta, &QPushButton::clicked, this, &TF_gera_filizola::EscolhePasta);

    Edit1 = new QLineEdit(QStringLiteral("CADTXT.TXT"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(QStringLiteral("SETORTXT.TXT"), this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    cmbLstPreco = new QComboBox(this);
    cmbLstPreco->setObjectName(QStringLiteral("cmbLstPreco"));

    rdTipoImpEtiq = radioGroup(this, QStringLiteral("Tipo de Impressão da Etiqueta"), rbPreco,
                               QStringLiteral("Preço"), rbPeso, QStringLiteral("Peso"));
    rdTipoImpEtiq->setObjectName(QStringLiteral("rdTipoImpEtiq"));
    rdgMarca = radioGroup(this, QStringLiteral("Balança"), rbFilizola, QStringLiteral("Filizola"),
                          rbToledo, QStringLiteral("Toledo"));
    rdgMarca->setObjectName(QStringLiteral("rdgMarca"));

    BitBtn1 = new QPushButton(QStringLiteral("&Executar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    // A plain QWidget does not close on Escape as a QDialog does, so the shortcut sits on the
    // button.
    btnFechar->setShortcut(QKeySequence(Qt::Key_Escape));
    btnAjuda = new QPushButton(QStringLiteral("Ajuda"), this);
    btnAjuda->setObjectName(QStringLiteral("btnAjuda"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn1Click(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    auto help = [this] { guarded([this] { TfrmTemplateAjuda::ShowHelp(this); }); };
    connect(btnAjuda, &QPushButton::clicked, this, help);
    auto *f1 = new QAction(this);
    f1->setShortcut(QKeySequence(Qt::Key_F1));
    // F1 answers while the focus is in this window or one of its children, and only because
    // addAction below attaches the action to the window.
    f1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(f1, &QAction::triggered, this, help);
    addAction(f1);

    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(edtPasta, 1);
    folderRow->addWidget(btnPasta);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Pasta"), folderRow);
    form->addRow(QStringLiteral("Produtos"), Edit1);
    form->addRow(QStringLiteral("Setores"), Edit2);
    form->addRow(QStringLiteral("Lista de preços"), cmbLstPreco);
    auto *groups = new QHBoxLayout;
    groups->addWidget(rdTipoImpEtiq);
    groups->addWidget(rdgMarca);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(btnFechar);
    buttons->addWidget(btnAjuda);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    move(20, 20);
}

QString TF_gera_filizola::Caption()
{
    return QStringLiteral("Gera Produtos (Balanças)");
}

void TF_gera_filizola::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance after a minimised window
    // is restored. Skipping them keeps the price list the user had chosen.
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

void TF_gera_filizola::FormShow()
{
    CarregaListasPreco();
    // With no price list the index is -1 and currentText() gives an empty string, which then goes
    // into the request.
    cmbLstPreco->setCurrentIndex(cmbLstPreco->count() > 0 ? 0 : -1);
}

void TF_gera_filizola::CarregaListasPreco()
{
    cmbLstPreco->clear();
    // The stock:: prefix is required: inside the class the plain name finds this member, which
    // takes no arguments, and hides the free function.
    cmbLstPreco->addItems(stock::CarregaListasPreco(db_, currentCompany()));
}

void TF_gera_filizola::EscolhePasta()
{
    const QString folder = ui::EscolheArquivo(
        {ui::PedidoArquivo::Tipo::Pasta, QStringLiteral("Pasta de destino"), edtPasta->text(), {}});
    // An empty result leaves the folder already in the field.
    if (!folder.isEmpty())
        edtPasta->setText(QDir::toNativeSeparators(folder));
}

void TF_gera_filizola::BitBtn1Click()
{
    ScaleExportRequest request;
    request.folder = QDir::fromNativeSeparators(edtPasta->text().trimmed());
    request.productsFile = Edit1->text().trimmed();
    request.sectorsFile = Edit2->text().trimmed();
    request.priceListEntry = cmbLstPreco->currentText();
    // Only the second button of each group is tested; in every other state the request falls back
    // to the first option, price and Filizola.
    request.labelType = rbPeso->isChecked() ? ScaleLabelType::Weight : ScaleLabelType::Price;
    request.brand = rbToledo->isChecked() ? ScaleBrand::Toledo : ScaleBrand::Filizola;
    exportScaleFiles(db_, currentCompany(), request);
    // Reached only when the export returned without throwing, so it must stay the last step.
    close();
}

} // namespace tarvo::stock
