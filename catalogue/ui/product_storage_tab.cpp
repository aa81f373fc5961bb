/*
 * Edits the product's volume and cubed weight fields through a binder that links the controls to
 * the product dataset. Volume boxes are guarded twice: a key filter rejects characters while
 * typing, and a check on leaving the box tests the whole text. The cubed weight boxes recalculate
 * on leaving: a dimension or the factor gives a new weight, while the weight gives a new factor.
 * The calculations work on the dataset, and the binder then loads the results back into the
 * controls.
 */
#include "catalogue/ui/product_storage_tab.h"

#include "catalogue/product_picture.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/dataset.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/dataset_editor_binder.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tarvo::catalogue {

namespace {

// The parent owns the returned box, so callers keep the pointer without deleting it.
QLineEdit *edit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

} // namespace

ProductStorageTab::ProductStorageTab(db::Dataset &produto, QWidget *parent)
    : QWidget(parent), produto_(produto)
{
    gbVolume = new QGroupBox(QStringLiteral("Volume"), this);
    gbVolume->setObjectName(QStringLiteral("gbVolume"));
    dbeVolumeUnid = edit(gbVolume, "dbeVolumeUnid");
    dbedtVolumeLiquido = edit(gbVolume, "dbedtVolumeLiquido");
    dbedtVolumeBruto = edit(gbVolume, "dbedtVolumeBruto");
    lblUnidVolumeLiquido = new QLabel(gbVolume);
    lblUnidVolumeBruto = new QLabel(gbVolume);
    auto *volume = new QGridLayout(gbVolume);
    volume->addWidget(new QLabel(QStringLiteral("Unidade"), gbVolume), 0, 0);
    volume->addWidget(dbeVolumeUnid, 0, 1);
    volume->addWidget(new QLabel(QStringLiteral("Valor Bruto"), gbVolume), 1, 0);
    volume->addWidget(dbedtVolumeBruto, 1, 1);
    volume->addWidget(lblUnidVolumeBruto, 1, 2);
    volume->addWidget(new QLabel(QStringLiteral("Valor Líquido"), gbVolume), 2, 0);
    volume->addWidget(dbedtVolumeLiquido, 2, 1);
    volume->addWidget(lblUnidVolumeLiquido, 2, 2);

    gbPesoCubado = new QGroupBox(QStringLiteral("Peso Cubado"), this);
    gbPesoCubado->setObjectName(QStringLiteral("gbPesoCubado"));
    dbComprimento = edit(gbPesoCubado, "dbComprimento");
    dbLargura = edit(gbPesoCubado, "dbLargura");
    dbAltura = edit(gbPesoCubado, "dbAltura");
    dbFatorCubado = edit(gbPesoCubado, "dbFatorCubado");
    dbPesoCubado = edit(gbPesoCubado, "dbPesoCubado");
    cbTipoUnPCubado = new QComboBox(gbPesoCubado);
    cbTipoUnPCubado->setObjectName(QStringLiteral("cbTipoUnPCubado"));
    // The number stored as item data matches the digit at the start of the label. This combo is
    // bound to its field but is not connected to cubagem, so choosing another unit recalculates
    // nothing here.
    cbTipoUnPCubado->addItem(QStringLiteral("0-Padrão"), 0);
    cbTipoUnPCubado->addItem(QStringLiteral("1-Fator de Conversão"), 1);
    cbTipoUnPCubado->addItem(QStringLiteral("2-Padrão de Encaixotamento"), 2);
    auto *cubo = new QGridLayout(gbPesoCubado);
    cubo->addWidget(new QLabel(QStringLiteral("Comprimento (em metros)"), gbPesoCubado), 0, 0);
    cubo->addWidget(dbComprimento, 0, 1);
    cubo->addWidget(new QLabel(QStringLiteral("Largura (em metros)"), gbPesoCubado), 1, 0);
    cubo->addWidget(dbLargura, 1, 1);
    cubo->addWidget(new QLabel(QStringLiteral("Altura (em metros)"), gbPesoCubado), 2, 0);
    cubo->addWidget(dbAltura, 2, 1);
    cubo->addWidget(new QLabel(QStringLiteral("Fator Cubagem"), gbPesoCubado), 3, 0);
    cubo->addWidget(dbFatorCubado, 3, 1);
    cubo->addWidget(new QLabel(QStringLiteral("Peso Cubado"), gbPesoCubado), 4, 0);
    cubo->addWidget(dbPesoCubado, 4, 1);
    cubo->addWidget(new QLabel(QStringLiteral("Peso referente à unidade:"), gbPesoCubado), 5, 0);
    cubo->addWidget(cbTipoUnPCubado, 5, 1);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(gbVolume);
    layout->addWidget(gbPesoCubado);
    layout->addStretch();

    // The bindings are made before the exit handlers are connected. Qt calls the slots of one
    // signal in connection order, so keep this order: cubagem reads the dataset, and needs the
    // typed value to be there already.
    binder_ = new ui::DatasetEditorBinder(produto_, this);
    binder_->bindText(dbeVolumeUnid, QStringLiteral("VOLUME_UNID"), true);
    binder_->bindText(dbedtVolumeLiquido, QStringLiteral("VOLUME_LIQUIDO"));
    binder_->bindText(dbedtVolumeBruto, QStringLiteral("VOLUME_BRUTO"));
    binder_->bindNumber(dbComprimento, QStringLiteral("COMPRIMENTO_PCUBADO"), 3);
    binder_->bindNumber(dbLargura, QStringLiteral("LARGURA_PCUBADO"), 3);
    binder_->bindNumber(dbAltura, QStringLiteral("ALTURA_PCUBADO"), 3);
    binder_->bindNumber(dbFatorCubado, QStringLiteral("FATOR_PCUBADO"), 3);
    binder_->bindNumber(dbPesoCubado, QStringLiteral("PESO_CUBADO"), 3);
    binder_->bindCombo(cbTipoUnPCubado, QStringLiteral("TIPO_UN_PCUBADO"));
    binder_->load();
    // The first load happens before textChanged is connected below, so the unit labels must be
    // filled by hand this once.
    ecoaUnidade();

    dbedtVolumeLiquido->installEventFilter(this);
    dbedtVolumeBruto->installEventFilter(this);
    // textChanged also fires when the text is set by code, unlike textEdited, so the labels can
    // follow a product change as well as typing.
    connect(dbeVolumeUnid, &QLineEdit::textChanged, this, &ProductStorageTab::ecoaUnidade);
    // The lambda drops the bool result, which matters only to direct callers of the exit method.
    connect(dbedtVolumeLiquido, &QLineEdit::editingFinished, this,
            [this] { dbedtVolumeLiquidoExit(); });
    connect(dbedtVolumeBruto, &QLineEdit::editingFinished, this,
            [this] { dbedtVolumeBrutoExit(); });
    connect(dbComprimento, &QLineEdit::editingFinished, this,
            &ProductStorageTab::dbComprimentoExit);
    connect(dbLargura, &QLineEdit::editingFinished, this, &ProductStorageTab::dbLarguraExit);
    connect(dbAltura, &QLineEdit::editingFinished, this, &ProductStorageTab::dbAlturaExit);
    connect(dbFatorCubado, &QLineEdit::editingFinished, this,
            &ProductStorageTab::dbFatorCubadoExit);
    connect(dbPesoCubado, &QLineEdit::editingFinished, this, &ProductStorageTab::dbPesoCubadoExit);
}

ProductStorageTab::~ProductStorageTab()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

void ProductStorageTab::ecoaUnidade()
{
    lblUnidVolumeLiquido->setText(dbeVolumeUnid->text());
    lblUnidVolumeBruto->setText(dbeVolumeUnid->text());
}

bool ProductStorageTab::eventFilter(QObject *watched, QEvent *event)
{
    // The type test must come before the cast to QKeyEvent. Other boxes and other events go on to
    // the base class.
    if ((watched == dbedtVolumeLiquido || watched == dbedtVolumeBruto) &&
        event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Navigation and editing keys carry no text and pass.
        if (!text.isEmpty() && key->key() != Qt::Key_Backspace && !TeclaVolumeAceita(text.at(0)) &&
            text.at(0).isPrint())
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Returns true when the text is valid. Otherwise it shows the message, puts the focus back in the
// box and returns false; the text itself is left for the user to correct.
bool ProductStorageTab::saidaVolume(QLineEdit *edit, const QString &mensagem)
{
    if (VolumeValido(edit->text()))
        return true;
    MensagemSistema(mensagem, QStringLiteral("E"));
    edit->setFocus();
    return false;
}

bool ProductStorageTab::dbedtVolumeLiquidoExit()
{
    return saidaVolume(dbedtVolumeLiquido, mensagemVolumeLiquidoInvalido());
}

bool ProductStorageTab::dbedtVolumeBrutoExit()
{
    return saidaVolume(dbedtVolumeBruto, mensagemVolumeBrutoInvalido());
}

// With fator true the factor is calculated, with false the weight. The controls are reloaded only
// when the calculation returns true. That reload does not start another round, because QLineEdit
// emits editingFinished on Return or loss of focus, not when code sets the text.
void ProductStorageTab::cubagem(bool fator)
{
    try {
        if (fator ? CalculaFatorCubagem(produto_) : CalculaPesoCubado(produto_))
            binder_->load();
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
}

// Length, width, height and factor are all inputs of the weight, so their four exit handlers ask
// for the same calculation.
void ProductStorageTab::dbComprimentoExit()
{
    cubagem(false);
}

void ProductStorageTab::dbLarguraExit()
{
    cubagem(false);
}

void ProductStorageTab::dbAlturaExit()
{
    cubagem(false);
}

void ProductStorageTab::dbFatorCubadoExit()
{
    cubagem(false);
}

void ProductStorageTab::dbPesoCubadoExit()
{
    // The one exit that works backwards: a typed weight is kept as the input and the factor is
    // derived from it. Passing false here would calculate the weight again instead.
    cubagem(true);
}

} // namespace tarvo::catalogue
