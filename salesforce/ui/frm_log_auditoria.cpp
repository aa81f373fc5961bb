#include "salesforce/ui/frm_log_auditoria.h"

#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/expandable_rows.h"
#include "framework/ui/tarvo_application.h"
#include "salesforce/consulta_agendamentos.h"
#include "salesforce/detalhe_monitoramento.h"
#include "salesforce/log_execucao_job.h"
#include "salesforce/ui/grade_servicos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

using F = FormatoColuna;

db::Database &conexao()
{
    return db::TRyApplicationContext::ADOConnection();
}

const QList<ColunaGrade> &colunasAuditoriaJob()
{
    static const QList<ColunaGrade> c{
        {"ID_JOB_AUDITORIA", "Registro"},
        {"DATA_HORA", "Data/Hora", F::DataHoraCompleta},
        {"ID_USUARIO", "ID Usuário"},
        {"ID_USUARIO_NOME", "Nome"},
        {"NOME", "Job"},
        {"TRAD_TIPO_JOB", "Tipo Job"},
        {"TRAD_SITUACAO_JOB", "Situação Job"},
        {"TRAD_STATUS_JOB", "Status Job"},
        {"FORM_BLOQ_JOB", "Bloqueio Job"},
        {"FORM_DESBLOQ_JOB", "Desbloqueio Job"},
        {"ID_SEGMENTO", "ID Segmento"},
        {"NOME_SEGMENTO", "Segmento"},
        {"ID_ESTRUTURA", "ID Estrutura"},
        {"NOME_ESTRUTURA", "Estrutura"},
        {"ID_PDA_SUPERIOR", "ID PDA"},
        {"NOME_PDA_SUPERIOR", "PDA Superior"},
        {"LAST_LEN_DISTR", "Last Len Distrib."},
        {"ID_PROCESSO_GET", "ID Get"},
        {"NOME_PROCESSO_GET", "Processo Get"},
        {"LAST_LEN_CARGA", "Last Len Carga"},
        {"ID_PROCESSO_PUT", "ID Put"},
        {"NOME_PROCESSO_PUT", "Processo Put"},
        {"NUMERO_QUEBRA_PROCESSOS", "Nº Quebra Proc."},
        {"LAST_LEN_CAPTURA", "Last Len Captura"},
    };
    return c;
}

const QList<ColunaGrade> &colunasAuditoriaAgenda()
{
    static const QList<ColunaGrade> c{
        {"ID_AGENDAMENTO_AUDITORIA", "Registro"},
        {"DATA_HORA", "Data/Hora", F::DataHoraCompleta},
        {"ID_USUARIO", "ID Usuário"},
        {"ID_USUARIO_NOME", "Usuário Nome"},
        {"ID_AGENDAMENTO", "ID Agenda."},
        {"TRAD_TIPO_PERIODICIDADE", "Periodicidade"},
        {"FREQUENCIA_EXECUCAO", "Freq. Exec."},
        {"FREQUENCIA_HORARIO", "Freq. Horário"},
        {"TRAD_TIPO_FREQ_HORARIO", "Tipo Freq. Horario"},
        {"HORARIO_FIXO", "Horário Fixo"},
        {"SEMANAL_SEG", "Segunda", F::Marca},
        {"SEMANAL_TER", "Terça", F::Marca},
        {"SEMANAL_QUA", "Quarta", F::Marca},
        {"SEMANAL_QUI", "Quinta", F::Marca},
        {"SEMANAL_SEX", "Sexta", F::Marca},
        {"SEMANAL_SAB", "Sábado", F::Marca},
        {"SEMANAL_DOM", "Domingo", F::Marca},
        {"LASTRUN_JOB", "Last Run Job", F::DataHora},
        {"NEXTRUN_JOB", "Next Run Job", F::DataHora},
        {"FORM_SET_NEXRUN", "Formulário Next Run"},
    };
    return c;
}

const QList<ColunaGrade> &colunasLogDia()
{
    static const QList<ColunaGrade> c{
        {"TIPO", "Tipo Exec."},
        {"DT_LOG", "Data/Hora", F::DataHoraCompleta},
        {"ID_PDA", "ID PDA"},
        {"TEMPO_DURACAO", "Tempo Duração"},
        {"TEXTO_LOG", "Log", F::Quebra},
    };
    return c;
}

// The day's totals by kind; a day whose log has no "TOTAL" keeps 0.
void totaliza(DiaLogJob &d, int idJob)
{
    const db::RowSet totais = PRC_AFVC_CONS_TOT_LOG(conexao(), idJob, d.dia);
    for (int i = 0; i < totais.size(); ++i) {
        const QString tipo = totais.value(i, u"TIPO"_s).toString().trimmed();
        const int n = totais.value(i, u"TOT_REG"_s).toInt();
        if (tipo == u"TOTAL"_s)
            d.TOT_REG = n;
        else if (tipo == u"SUCESSO"_s)
            d.TOT_SUCESSO = n;
        else if (tipo == u"ERRO"_s)
            d.TOT_ERRO = n;
        else if (tipo == u"ALERTA"_s)
            d.TOT_ALERTA = n;
    }
}

QLabel *rotulo(const QString &texto, QWidget *pai)
{
    return new QLabel(texto, pai);
}

} // namespace

TfrmLogAuditoria::TfrmLogAuditoria(QWidget *parent) : TfrmTempNewForm(parent)
{
    setObjectName(u"frmLogAuditoria"_s);
    setWindowTitle(u":: Logs Execução / Auditoria ::"_s);
    auto *grupoJob = new QGroupBox(u"Job"_s, body());
    grupoJob->setObjectName(u"grbJob"_s);
    edtIdJob = new QLineEdit(grupoJob);
    edtIdJob->setObjectName(u"edtIdJob"_s);
    edtIdJob->setReadOnly(true);
    edtIdJob->setMaximumWidth(90);
    edtNomeJob = new QLineEdit(grupoJob);
    edtNomeJob->setObjectName(u"edtNomeJob"_s);
    edtNomeJob->setReadOnly(true);
    auto *lJob = new QHBoxLayout(grupoJob);
    lJob->addWidget(rotulo(u"ID"_s, grupoJob));
    lJob->addWidget(edtIdJob);
    lJob->addWidget(rotulo(u"Nome"_s, grupoJob));
    lJob->addWidget(edtNomeJob, 1);

    pgcLogAuditoria = new QTabWidget(body());
    pgcLogAuditoria->setObjectName(u"pgcLogAuditoria"_s);
    pgcLogAuditoria->addTab(montaPaginaLog(), u"  ... Logs de Execução ...  "_s);
    pgcLogAuditoria->addTab(montaPaginaAuditoria(), u"  ...     Auditoria    ...  "_s);

    auto *principal = new QVBoxLayout(body());
    principal->addWidget(grupoJob);
    principal->addWidget(pgcLogAuditoria, 1);
}

QString TfrmLogAuditoria::Classe()
{
    return u"TfrmLogAuditoria"_s;
}

QWidget *TfrmLogAuditoria::montaPaginaLog()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(u"tbsLogs"_s);
    cxcbbMes = new QComboBox(pagina);
    cxcbbMes->setObjectName(u"cxcbbMes"_s);
    cxcbbMes->addItems({u"Janeiro"_s, u"Fevereiro"_s, u"Março"_s, u"Abril"_s, u"Maio"_s,
                        u"Junho"_s, u"Julho"_s, u"Agosto"_s, u"Setembro"_s, u"Outubro"_s,
                        u"Novembro"_s, u"Dezembro"_s});
    cxcbbAno = new QComboBox(pagina);
    cxcbbAno->setObjectName(u"cxcbbAno"_s);
    for (int ano = 2000; ano <= 2040; ++ano)
        cxcbbAno->addItem(QString::number(ano));
    for (QComboBox *c : {cxcbbMes, cxcbbAno})
        c->installEventFilter(this);
    btnRefresh = new QPushButton(u"Atualizar"_s, pagina);
    btnRefresh->setObjectName(u"btnRefresh"_s);
    connect(btnRefresh, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { ConsultaDiasLog(); }); });

    modeloDias_ = new QStandardItemModel(this);
    wwdbgrdLogRegistros = criaGradeLeitura(pagina, u"wwdbgrdLogRegistros"_s);
    wwdbgrdLogRegistros->setModel(modeloDias_);
    preencheDias();
    wwexpbtnLogRegistros = new ui::ExpandableRows(wwdbgrdLogRegistros, 0, [this](int linha) {
        QWidget *w = nullptr;
        ui::guarded([&] { w = detalheDoDia(linha); });
        return w;
    });

    auto *topo = new QHBoxLayout;
    topo->addWidget(rotulo(u"Mês"_s, pagina));
    topo->addWidget(cxcbbMes);
    topo->addWidget(rotulo(u"Ano"_s, pagina));
    topo->addWidget(cxcbbAno);
    topo->addWidget(btnRefresh);
    topo->addStretch(1);
    auto *l = new QVBoxLayout(pagina);
    l->addLayout(topo);
    l->addWidget(wwdbgrdLogRegistros, 1);
    return pagina;
}

QWidget *TfrmLogAuditoria::montaPaginaAuditoria()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(u"tbsAuditoria"_s);
    modeloAuditoriaJob_ = new QStandardItemModel(this);
    wwdbgrdAuditoriaJob = criaGradeLeitura(pagina, u"wwdbgrdAuditoriaJob"_s);
    wwdbgrdAuditoriaJob->setModel(modeloAuditoriaJob_);
    preencheModelo(*modeloAuditoriaJob_, {}, colunasAuditoriaJob());
    cbxAgendamentos = new QComboBox(pagina);
    cbxAgendamentos->setObjectName(u"cbxAgendamentos"_s);
    cbxAgendamentos->setMinimumWidth(120);
    btnPesqAgenda = new QPushButton(u"Pesquisar"_s, pagina);
    btnPesqAgenda->setObjectName(u"btnPesqAgenda"_s);
    connect(btnPesqAgenda, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actPesqAgendaExecute(); }); });
    modeloAuditoriaAgenda_ = new QStandardItemModel(this);
    wwdbgrdAuditoriaAgenda = criaGradeLeitura(pagina, u"wwdbgrdAuditoriaAgenda"_s);
    wwdbgrdAuditoriaAgenda->setModel(modeloAuditoriaAgenda_);
    preencheModelo(*modeloAuditoriaAgenda_, {}, colunasAuditoriaAgenda());

    auto *grupoJob = new QGroupBox(u"Auditoria da Job"_s, pagina);
    grupoJob->setObjectName(u"grbAuditoriaJob"_s);
    (new QVBoxLayout(grupoJob))->addWidget(wwdbgrdAuditoriaJob);
    auto *grupoAgenda = new QGroupBox(u"Auditoria dos Agendamentos"_s, pagina);
    grupoAgenda->setObjectName(u"grbAuditoriaAgenda"_s);
    auto *filtro = new QHBoxLayout;
    filtro->addWidget(rotulo(u"Agendamentos"_s, grupoAgenda));
    filtro->addWidget(cbxAgendamentos);
    filtro->addWidget(btnPesqAgenda);
    filtro->addStretch(1);
    auto *lAgenda = new QVBoxLayout(grupoAgenda);
    lAgenda->addLayout(filtro);
    lAgenda->addWidget(wwdbgrdAuditoriaAgenda);
    auto *l = new QVBoxLayout(pagina);
    l->addWidget(grupoJob, 1);
    l->addWidget(grupoAgenda, 1);
    return pagina;
}

void TfrmLogAuditoria::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    ui::guarded([this] { FormShow(); });
}

bool TfrmLogAuditoria::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == cxcbbMes || watched == cxcbbAno) && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            ui::guarded([this] { ConsultaDiasLog(); });
            return true;
        }
    }
    return TfrmTempNewForm::eventFilter(watched, event);
}

void TfrmLogAuditoria::FormShow()
{
    edtIdJob->setText(QString::number(IdJob));
    edtNomeJob->setText(NomeJob);
    pgcLogAuditoria->setCurrentIndex(0);
    MesAnoAtual();
    ConsultaDiasLog();
    ConsultaAuditoria();
}

void TfrmLogAuditoria::MesAnoAtual()
{
    const QDate hoje = db::DataHoraServidor(conexao()).date();
    cxcbbMes->setCurrentIndex(hoje.month() - 1);
    cxcbbAno->setCurrentText(QString::number(hoje.year()));
}

void TfrmLogAuditoria::ConsultaDiasLog()
{
    if (IdJob <= 0)
        return;
    dias_.clear();
    const QList<QDate> dias = DiasComLogDoJob(conexao(), IdJob, cxcbbMes->currentIndex() + 1,
                                              cxcbbAno->currentText().toInt());
    for (const QDate &dia : dias) {
        DiaLogJob d{dia};
        totaliza(d, IdJob);
        dias_ << d;
    }
    preencheDias();
}

void TfrmLogAuditoria::preencheDias()
{
    db::RowSet r;
    r.columns = QStringList{u"DATA"_s,        u"TOT_SUCESSO"_s, u"TOT_ERRO"_s,
                            u"TOT_ALERTA"_s, u"TOT_REG"_s};
    for (const DiaLogJob &d : dias_)
        r.rows << QVariantList{d.dia.toString(u"dd/MM/yyyy"_s), d.TOT_SUCESSO, d.TOT_ERRO,
                               d.TOT_ALERTA, d.TOT_REG};
    preencheModelo(*modeloDias_, r,
                   {{"DATA", "Data dos Registros"},
                    {"TOT_SUCESSO", "Total Sucessos"},
                    {"TOT_ERRO", "Total Erros"},
                    {"TOT_ALERTA", "Total Alertas"},
                    {"TOT_REG", "Total Registros"}},
                   1);
    modeloDias_->setHeaderData(0, Qt::Horizontal, QString());
    wwdbgrdLogRegistros->resizeColumnsToContents();
    wwdbgrdLogRegistros->setColumnWidth(0, 24);
}

QWidget *TfrmLogAuditoria::detalheDoDia(int linha)
{
    if (dias_.isEmpty() || linha < 0 || linha >= dias_.size())
        return nullptr;
    const db::RowSet linhas =
        PRC_AFVC_CONS_LOGEXEC_AGENDAMENTO(conexao(), IdJob, dias_[linha].dia);
    QTableView *grade = criaGradeDetalhe(linhas, colunasLogDia(), u"wwdbgrdLogExec"_s);
    auto *modelo = static_cast<QStandardItemModel *>(grade->model());
    for (int i = 0; i < modelo->rowCount(); ++i) {
        QStandardItem *tipo = modelo->item(i, 0);
        tipo->setIcon(iconeResultadoLog(tipo->text()));
        tipo->setText(QString());
    }
    grade->setColumnWidth(0, 70);
    return grade;
}

void TfrmLogAuditoria::ConsultaAuditoria()
{
    if (IdJob <= 0)
        return;
    auditoriaJob_ = AuditoriaDoJob(conexao(), db::currentCompany(), IdJob);
    preencheModelo(*modeloAuditoriaJob_, auditoriaJob_, colunasAuditoriaJob());
    wwdbgrdAuditoriaJob->resizeColumnsToContents();
    auditoriaAgenda_ = PRC_AFVC_CONS_AGENDAMENTO_AUDITORIA(conexao(), IdJob, std::nullopt);
    preencheModelo(*modeloAuditoriaAgenda_, auditoriaAgenda_, colunasAuditoriaAgenda());
    wwdbgrdAuditoriaAgenda->resizeColumnsToContents();
    const QList<int> agendamentos = AgendamentosAuditados(conexao(), IdJob);
    if (agendamentos.isEmpty())
        return;
    cbxAgendamentos->clear();
    cbxAgendamentos->addItem(u"TODOS"_s);
    for (int id : agendamentos)
        cbxAgendamentos->addItem(QString::number(id), id);
    cbxAgendamentos->setCurrentIndex(0);
}

void TfrmLogAuditoria::actPesqAgendaExecute()
{
    std::optional<int> agendamento;
    if (cbxAgendamentos->currentIndex() >= 1)
        agendamento = cbxAgendamentos->currentData().toInt();
    auditoriaAgenda_ = PRC_AFVC_CONS_AGENDAMENTO_AUDITORIA(conexao(), IdJob, agendamento);
    preencheModelo(*modeloAuditoriaAgenda_, auditoriaAgenda_, colunasAuditoriaAgenda());
    wwdbgrdAuditoriaAgenda->resizeColumnsToContents();
}

} // namespace tarvo::salesforce
