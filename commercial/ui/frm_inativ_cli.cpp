#include "commercial/ui/frm_inativ_cli.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/text_collation.h"
#include "framework/report/band_report.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/period_validation.h"
#include "framework/ui/tarvo_application.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSqlQuery>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::commercial {

namespace {

using report::Align;
using report::Font;

Font fonte(double size, bool negrito = false)
{
    Font f;
    f.pointSize = size;
    f.bold = negrito;
    return f;
}

// The code before the first "-" of a list item.
int codigoItem(const QComboBox *combo)
{
    const QString text = combo->currentText();
    return text.left(text.indexOf(QLatin1Char('-'))).trimmed().toInt();
}

QLineEdit *campoData(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setInputMask(QStringLiteral("99/99/9999;_"));
    edit->setFixedWidth(90);
    return edit;
}

bool vazia(const QLineEdit *edit)
{
    QString t = edit->text();
    t.remove(QLatin1Char('/'));
    return t.trimmed().isEmpty();
}

QDate leData(const QLineEdit *edit)
{
    return QDate::fromString(edit->text(), QStringLiteral("dd/MM/yyyy"));
}

// Dates are typed with four-digit years; a shorter year is refused as ValidaPeriodo refuses an
// invalid date.
bool anoCompleto(QLineEdit *edit)
{
    if (vazia(edit) || leData(edit).isValid())
        return true;
    MensagemSistema(QStringLiteral("Data ") + edit->text() + QStringLiteral(" é uma data inválida"),
                    QStringLiteral("I"));
    edit->setFocus();
    return false;
}

std::optional<QDate> dataOuNula(const QLineEdit *edit)
{
    if (vazia(edit))
        return std::nullopt;
    return leData(edit);
}

} // namespace

report::Document RelatorioClientesInativar(const CabecalhoInativacao &c,
                                           const QList<ClienteSemMovimento> &clientes)
{
    report::BandReport r(report::PageSetup::a4());
    const double largura = r.setup().contentWidthMm();
    const Font titulos = fonte(8, true);
    const Font valores = fonte(8);
    const QString desprezar = c.dtCadIni.isEmpty()
                                  ? QStringLiteral("Não informado")
                                  : c.dtCadIni + QStringLiteral(" à ") + c.dtCadFim;
    // Criteria and column titles on every page.
    r.pageHeader()
        .height(40)
        .text(0, 0, QStringLiteral("CLIENTES A SEREM INATIVADOS"), fonte(11, true), Align::Center,
              largura)
        .text(0, 8, QStringLiteral("Vendedor:"), titulos)
        .text(48, 8, c.vendedor, valores)
        .text(0, 12.5, QStringLiteral("Filial:"), titulos)
        .text(48, 12.5, c.filial, valores)
        .text(0, 17, QStringLiteral("Cond.Pagto a Substituir:"), titulos)
        .text(48, 17, c.condPagto, valores)
        .text(0, 21.5, QStringLiteral("Período sem movimentação:"), titulos)
        .text(48, 21.5, c.dtIni + QStringLiteral(" à ") + c.dtFim, valores)
        .text(0, 26, QStringLiteral("Período a desprezar:"), titulos)
        .text(48, 26, desprezar, valores)
        .line(0, 33, largura, 33)
        .text(0, 34, QStringLiteral("Código"), titulos, Align::Right, 14)
        .text(18, 34, QStringLiteral("Razão Social"), titulos)
        .text(100, 34, QStringLiteral("Nome Fantasia"), titulos)
        .text(168, 34, QStringLiteral("Dt.Cadastro"), titulos)
        .line(0, 38.5, largura, 38.5);
    r.detail()
        .height(4.5)
        .field(0, 0.5, 14, QStringLiteral("COD_CLI"), QString(), Align::Right, valores)
        .field(18, 0.5, 80, QStringLiteral("RAZAO_SOCIAL"), QString(), Align::Left, valores)
        .field(100, 0.5, 66, QStringLiteral("NOME_FANTASIA"), QString(), Align::Left, valores)
        .field(168, 0.5, 22, QStringLiteral("DT_CADASTRO"), QString(), Align::Left, valores);
    r.summary()
        .height(8)
        .line(0, 1, largura, 1)
        .text(0, 2.5, QStringLiteral("Total de clientes:"), titulos)
        .text(32, 2.5, QString::number(clientes.size()), titulos);
    report::ReportRun run(r);
    for (const ClienteSemMovimento &cli : clientes)
        run.addRow({{QStringLiteral("COD_CLI"), cli.codCli},
                    {QStringLiteral("RAZAO_SOCIAL"), cli.razaoSocial},
                    {QStringLiteral("NOME_FANTASIA"), cli.nomeFantasia},
                    {QStringLiteral("DT_CADASTRO"), cli.dtCadastro}});
    return run.finish();
}

TfrmInativCli::TfrmInativCli(QWidget *parent)
    : TfrmInativCli(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmInativCli::TfrmInativCli(db::Database &db, QWidget *parent) : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(QStringLiteral("TfrmInativCli"));
    setWindowTitle(Caption());

    auto *criterios = new QGroupBox(QStringLiteral("Critérios"), body());
    auto *grid = new QGridLayout(criterios);
    cbbFilial = new QComboBox(criterios);
    cbbFilial->setObjectName(QStringLiteral("cbbFilial"));
    cbbVendedor = new QComboBox(criterios);
    cbbVendedor->setObjectName(QStringLiteral("cbbVendedor"));
    cbbCondPagto = new QComboBox(criterios);
    cbbCondPagto->setObjectName(QStringLiteral("cbbCondPagto"));
    for (QComboBox *c : {cbbFilial, cbbVendedor, cbbCondPagto}) {
        c->setMinimumWidth(380);
        c->setMaximumWidth(480);
    }
    grid->addWidget(new QLabel(QStringLiteral("Filial"), criterios), 0, 0);
    grid->addWidget(cbbFilial, 0, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Vendedor"), criterios), 1, 0);
    grid->addWidget(cbbVendedor, 1, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Condição de Pagamento à Substituir"), criterios), 2,
                    0);
    grid->addWidget(cbbCondPagto, 2, 1, 1, 4);

    edtDtIni = campoData(criterios, "edtDtIni");
    edtDtFim = campoData(criterios, "edtDtFim");
    grid->addWidget(new QLabel(QStringLiteral("Período sem movimentação"), criterios), 3, 0);
    grid->addWidget(edtDtIni, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("à"), criterios), 3, 2);
    grid->addWidget(edtDtFim, 3, 3);
    edtDtCadIni = campoData(criterios, "edtDtCadIni");
    edtDtCadFim = campoData(criterios, "edtDtCadFim");
    grid->addWidget(new QLabel(QStringLiteral("Desprezar clientes cadastrados entre"), criterios),
                    4, 0);
    grid->addWidget(edtDtCadIni, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("e"), criterios), 4, 2);
    grid->addWidget(edtDtCadFim, 4, 3);
    grid->setColumnStretch(4, 1);

    auto *tipo = new QGroupBox(QStringLiteral("Tipo"), body());
    tipo->setObjectName(QStringLiteral("rgTipo"));
    auto *tipoLayout = new QHBoxLayout(tipo);
    rdbSemMovimentacao = new QRadioButton(QStringLiteral("Sem Movimentação"), tipo);
    rdbSemMovimentacao->setObjectName(QStringLiteral("rdbSemMovimentacao"));
    rdbSemMovimentacao->setChecked(true);
    tipoLayout->addWidget(rdbSemMovimentacao);
    tipoLayout->addStretch();

    btnProcessar = new QPushButton(QStringLiteral("Processar"), body());
    btnProcessar->setObjectName(QStringLiteral("btnProcessar"));
    connect(btnProcessar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnProcessarClick(); }); });

    auto *layout = new QVBoxLayout(body());
    layout->addWidget(criterios);
    layout->addWidget(tipo);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnProcessar);
    layout->addLayout(botoes);
    layout->addStretch();
    resize(640, 330);
}

TfrmInativCli::~TfrmInativCli() = default;

QString TfrmInativCli::Caption()
{
    return QStringLiteral(":: Inativação de Clientes ::");
}

void TfrmInativCli::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    if (!event->spontaneous())
        ui::guarded([this] { FormActivate(); });
}

bool TfrmInativCli::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        ui::guarded([this] { FormActivate(); });
    return TfrmTempNewForm::event(event);
}

void TfrmInativCli::FormActivate()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const int empresa = db::currentCompany();
    const app::LookupScope scope = app::lookupScope(db_, empresa, user.userCode);
    PreencheComboFiliais(db_, scope, true, cbbFilial);
    PreencheComboVendedores(db_, scope, true, cbbVendedor);
    cbbCondPagto->clear();
    cbbCondPagto->addItem(QStringLiteral("000-MANTER CONDIÇÕES ORIGINAIS"), 0);
    QSqlQuery q =
        db_.exec(QStringLiteral("SELECT COD_PAGTO, DESCRICAO FROM TCPG WHERE COD_EMP = ?"
                                " ORDER BY DESCRICAO") +
                     db::textCollationClause(db_.engine()) + QStringLiteral(", COD_PAGTO"),
                 {empresa});
    while (q.next())
        cbbCondPagto->addItem(q.value(0).toString() + QLatin1Char('-') + q.value(1).toString(),
                              q.value(0));
    for (QComboBox *c : {cbbFilial, cbbVendedor, cbbCondPagto})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
}

bool TfrmInativCli::ValidaDataCadastroClientes(int empresa)
{
    db::RowSet irregulares;
    try {
        irregulares = PRC_ERP_VALIDA_DTCADASTRO_CLIENTES(db_, empresa);
    } catch (const std::exception &e) {
        // A check that could not run must not let the inactivation go on.
        MensagemSistema(
            QStringLiteral("Erro ao pesquisar Clientes com Data de Cadastro fora do padrão!") +
                QString::fromUtf8(e.what()),
            QStringLiteral("E"));
        return false;
    }
    if (irregulares.isEmpty())
        return true;
    QStringList nomes;
    for (qsizetype i = 0; i < irregulares.size(); ++i)
        nomes << irregulares.value(i, QStringLiteral("NOME_FANTASIA")).toString();
    MensagemSistema(
        QStringLiteral("Existe um ou mais clientes com a data de cadastro fora do padrão "
                       "dd/mm/yyyy.\rPor gentileza, realize o ajuste dos seguinte(s) cliente(s) "
                       "para continuar o processo.\r\rCliente(s): \r") +
            nomes.join(QLatin1Char('\r')),
        QStringLiteral("I"));
    return false;
}

void TfrmInativCli::btnProcessarClick()
{
    bool inativou = false;
    try {
        if (!ValidaPeriodo(edtDtIni, edtDtFim, QStringLiteral("S")) || !anoCompleto(edtDtIni) ||
            !anoCompleto(edtDtFim))
            return;
        if ((!vazia(edtDtCadIni) || !vazia(edtDtCadFim)) &&
            (!ValidaPeriodo(edtDtCadIni, edtDtCadFim, QStringLiteral("S")) ||
             !anoCompleto(edtDtCadIni) || !anoCompleto(edtDtCadFim)))
            return;
        const int filial = codigoItem(cbbFilial);
        const int vendedor = codigoItem(cbbVendedor);
        const int condPagto = codigoItem(cbbCondPagto);
        // Every activation refills the lists (the questions and the preview reactivate the
        // window), so the chosen items are kept now for the preview's header.
        CabecalhoInativacao cabecalho{cbbVendedor->currentText(),
                                      cbbFilial->currentText(),
                                      cbbCondPagto->currentText(),
                                      edtDtIni->text(),
                                      edtDtFim->text(),
                                      QString(),
                                      QString()};
        if (!vazia(edtDtCadIni)) {
            cabecalho.dtCadIni = edtDtCadIni->text();
            cabecalho.dtCadFim = edtDtCadFim->text();
        }

        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        const int empresa = db::currentCompany();
        // A mass change: the routine's own right, not only the menu's visibility.
        app::exigeDireito(db_, empresa, user.userCode, QStringLiteral("Vendas"), 1, 17,
                          app::Direito::Alterar);

        if (!ValidaDataCadastroClientes(empresa))
            return;
        if (!rdbSemMovimentacao->isChecked())
            return;
        if (!ConfirmacaoSistema(
                user.nickname +
                    QStringLiteral(", você tem certeza que deseja realizar a inativação dos "
                                   "clientes que não tiveram movimentação no período de ") +
                    edtDtIni->text() + QStringLiteral(" à ") + edtDtFim->text() +
                    QStringLiteral(" ? O processo depois de efetuado NÃO poderá ser revertido!"),
                QStringLiteral("N")))
            return;

        const PRC_ERP_CONS_PREVIEW_CLISEMMOV_Args params{
            .PCOD_EMP = empresa,
            .PCOD_DIV = filial,
            .PDT_INI = leData(edtDtIni),
            .PDT_FIM = leData(edtDtFim),
            .PCOD_VEND = vendedor,
            .PCOD_PAGTO = condPagto,
            .PUSUARIO = user.name,
            .PDT_ALT = db::DataServidor(db_).date(),
            .PDT_CAD_INI = dataOuNula(edtDtCadIni),
            .PDT_CAD_FIM = dataOuNula(edtDtCadFim),
        };
        const db::RowSet previa = PRC_ERP_CONS_PREVIEW_CLISEMMOV(db_, params);
        QList<ClienteSemMovimento> clientes;
        QStringList codigos;
        for (qsizetype i = 0; i < previa.size(); ++i) {
            clientes.append({previa.value(i, QStringLiteral("COD_CLI")).toInt(),
                             previa.value(i, QStringLiteral("RAZAO_SOCIAL")).toString(),
                             previa.value(i, QStringLiteral("NOME_FANTASIA")).toString(),
                             previa.value(i, QStringLiteral("DT_CADASTRO")).toString()});
            codigos << QString::number(clientes.constLast().codCli);
        }
        report::ShowPreview(RelatorioClientesInativar(cabecalho, clientes),
                            QStringLiteral("CLIENTES A SEREM INATIVADOS"), this);

        if (!ConfirmacaoSistema(user.nickname +
                                    QStringLiteral(", você deseja mesmo inativar os clientes "
                                                   "mostrados no preview? O processo depois de "
                                                   "efetuado NÃO poderá ser revertido!"),
                                QStringLiteral("N")))
            return;

        stbPainel0->setText(QStringLiteral("Processando Inativação."));
        // Exactly the previewed customers: the list travels with the call.
        try {
            SP_ERP_CONS_CLISEMMOV(db_, {.PCOD_EMP = params.PCOD_EMP,
                                        .PCOD_DIV = params.PCOD_DIV,
                                        .PDT_INI = params.PDT_INI,
                                        .PDT_FIM = params.PDT_FIM,
                                        .PCOD_VEND = params.PCOD_VEND,
                                        .PCOD_PAGTO = params.PCOD_PAGTO,
                                        .PUSUARIO = params.PUSUARIO,
                                        .PDT_ALT = params.PDT_ALT,
                                        .PDT_CAD_INI = params.PDT_CAD_INI,
                                        .PDT_CAD_FIM = params.PDT_CAD_FIM,
                                        .PCLIENTES = codigos.join(QLatin1Char(','))});
            inativou = true;
        } catch (const std::exception &e) {
            stbPainel0->clear();
            MensagemSistema(QStringLiteral("Erro ao inativar clientes") +
                                QString::fromUtf8(e.what()),
                            QStringLiteral("E"));
            return;
        }
    } catch (const std::exception &e) {
        stbPainel0->clear();
        MensagemSistema(QStringLiteral("Erro ao processar inativação de clientes") +
                            QString::fromUtf8(e.what()),
                        QStringLiteral("E"));
        return;
    }
    stbPainel0->clear();
    if (inativou)
        MensagemSistema(QStringLiteral("Processo de inativação concluído!"), QStringLiteral("I"));
}

} // namespace tarvo::commercial
