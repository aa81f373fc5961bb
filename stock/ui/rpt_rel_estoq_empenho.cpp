#include "stock/ui/rpt_rel_estoq_empenho.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvo::stock {

namespace {

const QString kUnit = QStringLiteral("UR_rptRelEstoqEmpenho");

const QStringList &tipos()
{
    static const QStringList texts{
        QStringLiteral("Todos os Produtos"), QStringLiteral("Somente Empenhados"),
        QStringLiteral("Empenhados Negativos"), QStringLiteral("Empenhados Positivos")};
    return texts;
}

} // namespace

TrptRelEstoqEmpenho::TrptRelEstoqEmpenho(db::Database &db, QWidget *parent)
    : TfrmRelEstoqueAgrupado(db, parent)
{
    setObjectName(QStringLiteral("rptRelEstoqEmpenho"));
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    stbPainel1->setText(kUnit);
    wwrdgSit = grupoOpcoes(
        QStringLiteral("Situação"), QStringLiteral("wwrdgSit"),
        {QStringLiteral("Ativos"), QStringLiteral("Inativos"), QStringLiteral("Ambos")}, sit_);
    wwrdgTipo = grupoOpcoes(QStringLiteral("Tipo"), QStringLiteral("wwrdgTipo"), tipos(), tipo_);
    filtros()->addWidget(wwrdgSit);
    filtros()->addWidget(wwrdgTipo);
    ui::registraInstanciaUnica(QStringLiteral("TrptRelEstoqEmpenho"), this);
}

TrptRelEstoqEmpenho::~TrptRelEstoqEmpenho()
{
    ui::retiraInstanciaUnica(QStringLiteral("TrptRelEstoqEmpenho"), this);
}

QString TrptRelEstoqEmpenho::Caption()
{
    return QStringLiteral(":: Estoque Empenhado :: ");
}

TrptRelEstoqEmpenho *TrptRelEstoqEmpenho::instance()
{
    return ui::instanciaUnica<TrptRelEstoqEmpenho>(QStringLiteral("TrptRelEstoqEmpenho"));
}

void TrptRelEstoqEmpenho::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    stbPainel1->setText(kUnit);
    if (!event->spontaneous() && !shown_) {
        shown_ = true;
        ui::guarded([this] { FormShow(); });
    }
}

void TrptRelEstoqEmpenho::FormShow()
{
    PreencheFiliais(true);
    cbbFilial->setFocus();
    rdbClasse->setChecked(true);
    sit_->button(0)->setChecked(true);
    tipo_->button(0)->setChecked(true);
}

bool TrptRelEstoqEmpenho::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    stbPainel0->setText(QStringLiteral("Aguarde..."));
    bool printed = false;
    ui::guarded([&] {
        QString lista;
        if (!MontaListaGrupos(lista))
            return;
        int filial = filialSelecionada();
        const int company = db::currentCompany();
        if (filial != 0 && !ExisteEmpenhoPorFilial(db_, company, filial)) {
            MensagemSistema(QStringLiteral("Filial não possui cadastro de empenho por filial! "
                                           "Relatório será impresso com o estoque total da "
                                           "empresa!"),
                            QStringLiteral("I"));
            cbbFilial->setCurrentIndex(0);
            filial = 0;
        }
        static const char *const sits[] = {"S", "N", "A"};
        static const char *const textos[] = {"Ativos", "Inativos", "Ambos"};
        const int sit = qMax(0, sit_->checkedId());
        const int tipo = qMax(0, tipo_->checkedId());
        FiltroEstoqueEmpenhado filtro;
        filtro.empresa = company;
        filtro.filial = filial;
        filtro.ordem = ordem();
        filtro.grupos = lista;
        filtro.sit = QString::fromLatin1(sits[sit]);
        filtro.tipo = QString::number(tipo);
        const db::RowSet rows = consulta(db_, filtro);
        CabecalhoEstoqueEmpenhado cabecalho;
        cabecalho.ordem = filtro.ordem;
        cabecalho.filial = cbbFilial->currentText();
        cabecalho.situacao = QString::fromUtf8(textos[sit]);
        cabecalho.tipo = tipos().at(tipo);
        cabecalho.emissao = QDateTime::currentDateTime();
        report::ShowPreview(ImprimeEstoqueEmpenhado(rows, cabecalho),
                            QStringLiteral("Estoque Empenhado"), this);
        printed = true;
    });
    QApplication::restoreOverrideCursor();
    stbPainel0->setText(QStringLiteral("Impressão Concluída!"));
    return printed;
}

} // namespace tarvo::stock
