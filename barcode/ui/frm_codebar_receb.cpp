/*
 * Runs the receiving as a chain of step widgets that replace one another in a single panel. Each
 * step emits a signal with its lot and branch, and the slot connected to it builds the next step
 * and docks it through encaixa: lot, team, conference, then labels, from which the user can return
 * to the conference. lote_ and filial_ remember the last lot that advanced, so the label button
 * can open it from whichever step is docked.
 */
#include "barcode/ui/frm_codebar_receb.h"

#include "barcode/lote_recebimento.h"
#include "barcode/ui/frm_codebar_conf_desc.h"
#include "barcode/ui/frm_codebar_equipe_receb.h"
#include "barcode/ui/frm_codebar_etiqueta.h"
#include "barcode/ui/frm_codebar_etiquetas_por_ua.h"
#include "barcode/ui/frm_codebar_lote.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

QString TfrmCodeBarReceb::Caption()
{
    return u":: Recebimento - ZodeZev ::"_s;
}

TfrmCodeBarReceb::TfrmCodeBarReceb(QWidget *parent)
    : QWidget(parent), db_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmCodeBarReceb"_s);
    setWindowTitle(Caption());
    // The window deletes itself when closed, so it has to be created with new and must not be used
    // after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *h = new QHBoxLayout(this);
    auto *processos = new QGroupBox(u"Processos"_s, this);
    auto *pv = new QVBoxLayout(processos);
    btnRecebimento = new QPushButton(u"Recebimento"_s, processos);
    btnRecebimento->setToolTip(u"CRTL+R"_s);
    btnEtiqueta = new QPushButton(u"Etiqueta"_s, processos);
    btnEtiqueta->setToolTip(u"CTRL+E"_s);
    pv->addWidget(btnRecebimento);
    pv->addWidget(btnEtiqueta);
    pv->addStretch();
    processos->setMaximumWidth(140);
    h->addWidget(processos);
    painel_ = new QWidget(this);
    painel_->setObjectName(u"dxdckpnlPrincipal"_s);
    painelLayout_ = new QVBoxLayout(painel_);
    painelLayout_->setContentsMargins(0, 0, 0, 0);
    h->addWidget(painel_, 1);
    connect(btnRecebimento, &QPushButton::clicked, this, &TfrmCodeBarReceb::actRecebExecute);
    connect(btnEtiqueta, &QPushButton::clicked, this, &TfrmCodeBarReceb::actEtiquetaExecute);
    connect(new QShortcut(QKeySequence(u"Ctrl+R"_s), this), &QShortcut::activated, this,
            &TfrmCodeBarReceb::actRecebExecute);
    // Kept in a member because encaixa switches it on and off. It must exist before the
    // actRecebExecute call at the end of the constructor, which already docks a step.
    atalhoEtiqueta_ = new QShortcut(QKeySequence(u"Ctrl+E"_s), this);
    connect(atalhoEtiqueta_, &QShortcut::activated, this, &TfrmCodeBarReceb::actEtiquetaExecute);
    actRecebExecute();
}

// Takes a new step created as a child of painel_ and retires the docked one. The old step is often
// the sender of the signal being handled, so it is deleted later, from the event loop, and hidden
// now so that the two don't show together.
void TfrmCodeBarReceb::encaixa(QWidget *passo)
{
    if (passo_) {
        passo_->hide();
        passo_->deleteLater();
    }
    passo_ = passo;
    painelLayout_->addWidget(passo_);
    passo_->show();
    // Inside the label step Ctrl+E removes a label.
    atalhoEtiqueta_->setEnabled(!qobject_cast<TfrmCodeBarEtiqueta *>(passo_));
}

// Like the other janela methods, answers null while a different kind of step is docked.
TfrmCodeBarLote *TfrmCodeBarReceb::janelaLote() const
{
    return qobject_cast<TfrmCodeBarLote *>(passo_);
}

TfrmCodeBarEtiqueta *TfrmCodeBarReceb::janelaEtiqueta() const
{
    return qobject_cast<TfrmCodeBarEtiqueta *>(passo_);
}

// Starts a new lot step but leaves lote_ and filial_ alone: until the new step emits avancou, the
// label button still opens the earlier lot.
void TfrmCodeBarReceb::actRecebExecute()
{
    auto *lote = new TfrmCodeBarLote(db_, painel_);
    connect(lote, &TfrmCodeBarLote::avancou, this, &TfrmCodeBarReceb::loteAvancou);
    encaixa(lote);
}

TfrmCodeBarEtiquetasPorUA *TfrmCodeBarReceb::janelaEtiquetasPorUA() const
{
    return qobject_cast<TfrmCodeBarEtiquetasPorUA *>(passo_);
}

TfrmCodeBarEquipeReceb *TfrmCodeBarReceb::janelaEquipe() const
{
    return qobject_cast<TfrmCodeBarEquipeReceb *>(passo_);
}

TfrmCodeBarConfDesc *TfrmCodeBarReceb::janelaConferencia() const
{
    return qobject_cast<TfrmCodeBarConfDesc *>(passo_);
}

void TfrmCodeBarReceb::loteAvancou(const QString &lote, int filial)
{
    lote_ = lote;
    filial_ = filial;
    auto *equipe = new TfrmCodeBarEquipeReceb(db_, lote, filial, painel_);
    connect(equipe, &TfrmCodeBarEquipeReceb::avancou, this, &TfrmCodeBarReceb::abreConferencia);
    encaixa(equipe);
}

// Reached from the team step and also from the return button of both label windows. The lot may
// have been changed there, so lote_ and filial_ are taken again from the signal.
void TfrmCodeBarReceb::abreConferencia(const QString &lote, int filial)
{
    lote_ = lote;
    filial_ = filial;
    auto *conf = new TfrmCodeBarConfDesc(db_, lote, filial, painel_);
    connect(conf, &TfrmCodeBarConfDesc::emissaoEtiquetas, this,
            [this](const QString &l, int f, int item) { abreEtiquetas(l, f, true, item); });
    encaixa(conf);
}

void TfrmCodeBarReceb::actEtiquetaExecute()
{
    // The branch of the lot in hand decides, as its parameters say; no lot yet: the first branch.
    int filial = filial_;
    // With no branch yet, the lowest one that has parameters is used: with branches 2 and 5 it is
    // 2. If the company has none, MIN gives null and the branch stays 0.
    if (filial == 0)
        filial = db_.scalar(u"SELECT MIN(COD_DIV) FROM LG_CODEBAR_PARAM WHERE COD_EMP = ?"_s,
                            {db::currentCompany()})
                     .toInt();
    abreEtiquetas(lote_, filial, false, 0);
}

// GeraUaFilial decides which of the two label windows the branch uses. An empty lot opens the
// window blank, and daConferencia shows the return button only when the conference led here. The
// item matters only to the window per UA; the other one loads the whole lot.
void TfrmCodeBarReceb::abreEtiquetas(const QString &lote, int filial, bool daConferencia, int item)
{
    if (GeraUaFilial(db_, db::currentCompany(), filial)) {
        auto *porUa = new TfrmCodeBarEtiquetasPorUA(db_, painel_);
        encaixa(porUa);
        if (!lote.isEmpty())
            porUa->CarregaLote(lote, filial, item);
        porUa->btnVoltarConferencia->setVisible(daConferencia);
        connect(porUa, &TfrmCodeBarEtiquetasPorUA::voltarConferencia, this, &TfrmCodeBarReceb::abreConferencia);
        return;
    }
    auto *etiqueta = new TfrmCodeBarEtiqueta(db_, painel_);
    encaixa(etiqueta);
    if (!lote.isEmpty())
        etiqueta->CarregaLote(lote, filial);
    etiqueta->btnVoltarConferencia->setVisible(daConferencia);
    connect(etiqueta, &TfrmCodeBarEtiqueta::voltarConferencia, this, &TfrmCodeBarReceb::abreConferencia);
}

} // namespace tarvo::barcode
