/*
 * Runs the filter window shared by the plan reports, driven by a RelatorioPlanoPcp that supplies
 * the texts, the table and column names and the two functions for searching and printing.
 * ConfereCodigo turns a typed or searched code into a description on the screen. Printing does not
 * rely on that step: it takes the caller's plan or the typed code, checks that the plan exists,
 * builds the document and previews it. The caller's plan lives in codPlanoChamador_, where zero
 * means that the typed code counts.
 */
#include "production/ui/rpt_rel_pcp_plano.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "production/ui/pcp_janela.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::production {

using namespace Qt::StringLiterals;

// The parameter is moved into relatorio_, so the body must read relatorio_ and never relatorio,
// whose strings and functions may be empty by then.
TrptrelPCPPlano::TrptrelPCPPlano(RelatorioPlanoPcp relatorio, QWidget *parent)
    : TfrmTempRel(parent), db_(db::TRyApplicationContext::ADOConnection()),
      relatorio_(std::move(relatorio))
{
    setObjectName(relatorio_.objeto);
    setWindowTitle(relatorio_.titulo);
    setAttribute(Qt::WA_DeleteOnClose);
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim),
                       static_cast<QWidget *>(ckbSYSPerObrigatorio)})
        w->hide();
    ckbSYSPerObrigatorio->setChecked(false);
    auto *criterios = new QWidget(body());
    criterios->setMaximumWidth(560);
    auto *corpo = new QVBoxLayout(body());
    corpo->addWidget(criterios, 0, Qt::AlignLeft);
    corpo->addStretch(1);
    auto *form = new QFormLayout(criterios);
    auto *linha = new QHBoxLayout;
    edtCodPlano = CampoPcp(criterios, u"edtCodPlano"_s);
    edtCodPlano->setMaximumWidth(90);
    // Keeps letters, signs and blanks out of the field as the clerk types; an empty field is
    // accepted, which is what lets the button open the search.
    edtCodPlano->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9,]*"_s), edtCodPlano));
    btnPesqPlano = new QPushButton(u"..."_s, criterios);
    btnPesqPlano->setObjectName(u"btnPesqPlano"_s);
    edtDescPlano = CampoPcp(criterios, u"edtDescPlano"_s, true);
    edtDescPlano->setMinimumWidth(260);
    linha->addWidget(edtCodPlano);
    linha->addWidget(btnPesqPlano);
    linha->addWidget(edtDescPlano);
    form->addRow(relatorio_.nome, linha);
    auto *tipo = new QGroupBox(u"Tipo de Exibição"_s, criterios);
    auto *tipoLayout = new QHBoxLayout(tipo);
    rdbSintetico = new QRadioButton(u"Sintético"_s, tipo);
    rdbSintetico->setObjectName(u"rdbSintetico"_s);
    rdbAnalitico = new QRadioButton(u"Analítico"_s, tipo);
    rdbAnalitico->setObjectName(u"rdbAnalitico"_s);
    // Both buttons share the group box as parent, so Qt keeps them exclusive and checking one here
    // guarantees that a layout is always chosen.
    rdbSintetico->setChecked(true);
    tipoLayout->addWidget(rdbSintetico);
    tipoLayout->addWidget(rdbAnalitico);
    form->addRow(tipo);
    // Leaving an empty field must not open the search by itself, hence the test. The button has no
    // such test: it searches when the field is empty and otherwise looks up the typed code.
    // Setting the text from code does not emit editingFinished, so ConfereCodigo does not call
    // itself through this connection.
    connect(edtCodPlano, &QLineEdit::editingFinished, this, [this] {
        if (!edtCodPlano->text().isEmpty())
            ConfereCodigo();
    });
    connect(btnPesqPlano, &QPushButton::clicked, this, [this] { ConfereCodigo(); });
}

void TrptrelPCPPlano::ConfereCodigo()
{
    if (edtCodPlano->text().trimmed().isEmpty()) {
        const QVariantMap escolhido = relatorio_.pesquisa(db_, this);
        if (escolhido.isEmpty())
            return;
        // The chosen code is put in the field first, so a searched plan and a typed one go through
        // the same description lookup below.
        edtCodPlano->setText(escolhido.value(relatorio_.colunaCodigo).toString());
    }
    // Table and column names are the fixed ones of the two reports, never typed.
    const QVariant desc = db_.scalar(u"SELECT %1 FROM %2 WHERE COD_EMP = ? AND %3 = ?"_s.arg(
                                         relatorio_.colunaDescricao, relatorio_.tabela,
                                         relatorio_.colunaCodigo),
                                     {db::currentCompany(), edtCodPlano->text().toInt()});
    if (desc.isNull()) {
        // The old description is removed before the message, so it can't be read as belonging to
        // the code just refused.
        edtDescPlano->clear();
        MensagemSistema(relatorio_.nome + u" não encontrado!"_s, u"I"_s);
        edtCodPlano->setFocus();
        return;
    }
    edtDescPlano->setText(desc.toString());
}

bool TrptrelPCPPlano::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    // Copied to a local because the member is reset further down, while this call still needs the
    // number.
    int plano = codPlanoChamador_;
    const int empresa = db::currentCompany();
    if (plano == 0) {
        if (edtCodPlano->text().trimmed().isEmpty()) {
            stbPainel0->clear();
            MensagemSistema(u"Informe o "_s + relatorio_.nome + u"!"_s, u"I"_s);
            edtCodPlano->setFocus();
            return false;
        }
        plano = edtCodPlano->text().toInt();
    }
    report::Document documento;
    try {
        // A plan from the caller never went through ConfereCodigo, and a typed one may have been
        // deleted since, so existence is checked again. Counting rows makes the test independent
        // of the description.
        if (db_.scalar(u"SELECT COUNT(*) FROM %1 WHERE COD_EMP = ? AND %2 = ?"_s.arg(
                           relatorio_.tabela, relatorio_.colunaCodigo),
                       {empresa, plano})
                .toInt() == 0) {
            stbPainel0->clear();
            MensagemSistema(relatorio_.nome + u" não encontrado!"_s, u"I"_s);
            return false;
        }
        documento = relatorio_.imprime(db_, empresa, plano, rdbAnalitico->isChecked());
        // Reset after the document is built: a missing plan or an exception leaves the caller's
        // plan in place. With 8 from the caller and 3 typed, the first successful print is plan 8
        // and the next is plan 3.
        codPlanoChamador_ = 0;
    } catch (const std::exception &e) {
        stbPainel0->clear();
        MensagemSistema(u"Erro ao realizar pesquisa do "_s + relatorio_.nome +
                            u"! Msg.Original: "_s + QString::fromUtf8(e.what()),
                        u"E"_s);
        return false;
    }
    report::ShowPreview(documento, relatorio_.titulo, this);
    stbPainel0->clear();
    return true;
}

} // namespace tarvo::production
