#include "receipt/ui/frm_velnora_int.h"

#include "framework/core/errors.h"
#include "receipt/entrada/nfe_entrada.h"
#include "receipt/entrada/velnora_recebimento.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvo::receipt {

namespace {

int &espera()
{
    static int ms = 2000;
    return ms;
}

bool ativa(db::Database &db, int codDiv)
{
    try {
        return VelnoraAtivaFilial(db, codDiv);
    } catch (const std::exception &e) {
        RegistraFalhaVelnora(errorMessage(e));
        return false;
    }
}

} // namespace

TfrmVelnoraInt::TfrmVelnoraInt(db::Database &db, int modo, QWidget *parent)
    : QDialog(parent), db_(db), modo_(modo)
{
    setObjectName(QStringLiteral("frmVelnoraInt"));
    setWindowTitle(QStringLiteral(":: Velnora ::"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Fixed single border.
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowContextHelpButtonHint);

    auto *coluna = new QVBoxLayout(this);
    lblTitulo = new QLabel;
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setAlignment(Qt::AlignCenter);
    QFont f = lblTitulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    lblTitulo->setFont(f);
    lblMensQtd = new QLabel;
    lblMensQtd->setObjectName(QStringLiteral("lblMensQtd"));
    lblMensQtd->setAlignment(Qt::AlignCenter);
    grpConfirma = new QGroupBox(QStringLiteral("Confirma Integração?"));
    grpConfirma->setObjectName(QStringLiteral("grpConfirma"));
    auto *botoes = new QHBoxLayout(grpConfirma);
    btnSim = new QPushButton(QStringLiteral("Sim"));
    btnSim->setObjectName(QStringLiteral("btnSim"));
    btnNao = new QPushButton(QStringLiteral("Não"));
    btnNao->setObjectName(QStringLiteral("btnNao"));
    botoes->addWidget(btnSim);
    botoes->addWidget(btnNao);
    pgrVelnora = new QProgressBar;
    pgrVelnora->setObjectName(QStringLiteral("pgrVelnora"));
    pgrVelnora->setValue(0);
    stbVelnora = new QStatusBar;
    stbVelnora->setObjectName(QStringLiteral("stbVelnora"));
    stbVelnora->setSizeGripEnabled(false);
    coluna->addWidget(lblTitulo);
    coluna->addWidget(lblMensQtd);
    coluna->addWidget(grpConfirma);
    coluna->addWidget(pgrVelnora);
    coluna->addWidget(stbVelnora);
    coluna->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnSim, &QPushButton::clicked, this, &TfrmVelnoraInt::btnSimClick);
    connect(btnNao, &QPushButton::clicked, this, &TfrmVelnoraInt::btnNaoClick);
}

void TfrmVelnoraInt::setDocumento(int codDiv, const QByteArray &xml)
{
    codDiv_ = codDiv;
    xml_ = xml;
}

void TfrmVelnoraInt::setEsperaFechamento(int ms)
{
    espera() = ms;
}

void TfrmVelnoraInt::btnSimClick()
{
    btnSim->setEnabled(false);
    btnNao->setEnabled(false);
    const auto progresso = [this](int posicao, int maximo, const QString &texto) {
        pgrVelnora->setMaximum(maximo);
        pgrVelnora->setValue(posicao);
        if (!texto.isEmpty()) {
            pgrVelnora->setFormat(texto);
            pgrVelnora->setTextVisible(true);
        } else {
            pgrVelnora->setFormat(QStringLiteral("%p%"));
        }
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    if (modo_ == Pendentes)
        EnviaPendentesVelnora(db_, progresso);
    else
        EnviaDocumentoVelnora(db_, codDiv_, xml_, progresso);
    finaliza();
}

void TfrmVelnoraInt::btnNaoClick()
{
    btnSim->setEnabled(false);
    btnNao->setEnabled(false);
    if (modo_ == Individual)
        GuardaDocumentoVelnora(db_, codDiv_, xml_);
    finaliza();
}

void TfrmVelnoraInt::finaliza()
{
    stbVelnora->showMessage(QStringLiteral("Finalizando..."));
    QTimer::singleShot(espera(), this, &QDialog::accept);
}

void PostaVelnoraRecebimento(QWidget *parent, const NFeEntrada &nfe, int lanc)
{
    Q_UNUSED(lanc);
    db::Database &db = nfe.db();
    if (!nfe.documentoCarregado || !ativa(db, nfe.filial))
        return;
    TfrmVelnoraInt janela(db, TfrmVelnoraInt::Individual, parent);
    janela.setDocumento(nfe.filial, nfe.XMLDocument.originalBytes());
    janela.lblMensQtd->setText(QStringLiteral("   Envio Individual"));
    janela.lblTitulo->setText(QStringLiteral("Integração Velnora"));
    janela.exec();
}

void OfereceVelnoraPendentes(QWidget *parent, db::Database &db)
{
    int pendentes = 0;
    try {
        pendentes = ContaPendentesVelnora(db);
    } catch (const std::exception &e) {
        // The portal never stops the incoming window: the failure goes to its log.
        RegistraFalhaVelnora(errorMessage(e));
        return;
    }
    if (pendentes <= 0)
        return;
    TfrmVelnoraInt janela(db, TfrmVelnoraInt::Pendentes, parent);
    janela.lblMensQtd->setText(TextoPendentesVelnora(pendentes));
    janela.lblTitulo->setText(QStringLiteral("Integração Velnora\n       Pendentes     "));
    janela.exec();
}

} // namespace tarvo::receipt
