/*
 * Edits the current company's four movement-type lists and uses them to write the Selmi text file
 * of a branch and period. TfrmSelmiParam binds four edits to the company's row of VD_PARAM_SELMI,
 * opens it in FormShow and checks the lists before the template saves them. TfrmSelmiGeracao shows
 * the lists it read when it was built; each run reads them again, queries the period, asks for a
 * file name and hands the request to GeraArquivoSelmi. The two windows meet only in the stored
 * parameters.
 */
#include "integrations/ui/frm_selmi.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/stored_code_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_field.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "integrations/arquivo_selmi.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpressionValidator>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::integrations {

using namespace Qt::StringLiterals;

namespace {

// The order sale, bonus, sale return, bonus return is shared by the tables here, dbeTipos and the
// arrays of TfrmSelmiGeracao, which are matched by index; reordering one means reordering them
// all. These names are also the edits' object names and the dataset's fields, so they have to
// match the columns of the SELECT.
const char *const kColunas[4] = {"TIPO_MOVTO_VENDA", "TIPO_MOVTO_BONIFICACAO",
                                 "TIPO_MOVTO_DEVOL_VENDA", "TIPO_MOVTO_DEVOL_BONIF"};
const char *const kCaptions[4] = {"1. Tipos de Movimento para Venda",
                                  "2. Tipos de Movimento para Bonificação",
                                  "3. Tipos de Movimento para Devolução de Venda",
                                  "4. Tipos de Movimento para Devolução de Bonificação"};
const char *const kColunasLista[4] = {"Tipo Movto. Venda", "Tipo Movto. Bonificação",
                                      "Tipo Movto. Devol. Venda",
                                      "Tipo Movto. Devol. Bonificação"};

} // namespace

TfrmSelmiParam::TfrmSelmiParam(QWidget *parent)
    : ui::TfrmTempManut(parent), dados_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmSelmiParam"_s);
    setWindowTitle(Caption());
    // Qt deletes the window once it closes, so a pointer kept by the caller must not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setRoutine(u"Vendas"_s, 13, 11);
    edtUniqueTable->setText(u"VD_PARAM_SELMI"_s);
    // FormShow hides the insert action, so the user cannot create the company's row here; it has
    // to be in place before the dataset opens.
    GaranteParametrosSelmi(db::TRyApplicationContext::ADOConnection(), db::currentCompany());
    dados_.setSql(u"SELECT COD_EMP, TIPO_MOVTO_VENDA, TIPO_MOVTO_BONIFICACAO,"
                  " TIPO_MOVTO_DEVOL_VENDA, TIPO_MOVTO_DEVOL_BONIF FROM VD_PARAM_SELMI"
                  " WHERE COD_EMP = :COD_EMP"_s);
    dados_.ParamByName(u"COD_EMP"_s).SetValue(db::currentCompany());
    dados_.setUpdateTable(u"VD_PARAM_SELMI"_s);
    setDataset(&dados_);
    pnlPesquisa->hide();
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *g = new QGroupBox(tbsDetalhe);
    auto *f = new QFormLayout(g);
    binder_ = new ui::DatasetEditorBinder(dados_, this);
    // Every list takes only codes and commas, the sale list too (a stored list is read back
    // as integers).
    const QRegularExpression codigos(u"[0-9,]*"_s);
    for (int i = 0; i < 4; ++i) {
        dbeTipos[i] = new QLineEdit(g);
        dbeTipos[i]->setObjectName(QLatin1String(kColunas[i]));
        dbeTipos[i]->setMaxLength(40);
        // The pattern limits typing to digits and commas but still lets "1,,4" or a trailing comma
        // through; the form of the list is judged in actSalvarExecute. The 40 characters include
        // the commas: "1,4,6" takes 5.
        dbeTipos[i]->setValidator(new QRegularExpressionValidator(codigos, dbeTipos[i]));
        f->addRow(QString::fromUtf8(kCaptions[i]), dbeTipos[i]);
        binder_->bindText(dbeTipos[i], QLatin1String(kColunas[i]));
    }
    auto *explica = new QLabel(u"Operações sem um dos Tipos de Movimento informados não são "
                               "enviadas ao arquivo Selmi. Informe os códigos separados por "
                               "vírgula, ex: 1,4,6"_s,
                               g);
    explica->setWordWrap(true);
    f->addRow(explica);
    layout->addWidget(g);
    layout->addStretch();
    // Points the save action at this class's actSalvarExecute, so that the lists are checked
    // before the template's save runs.
    rebindAction(actSalvar, &TfrmSelmiParam::actSalvarExecute);
}

TfrmSelmiParam::~TfrmSelmiParam()
{
    // dados_ is a member and is destroyed before the template's destructor runs, so the template
    // has to let go of its pointer here first.
    setDataset(nullptr);
}

QString TfrmSelmiParam::Caption()
{
    return u":: Selmi - Parâmetros ::"_s;
}

void TfrmSelmiParam::FormShow()
{
    // Showing the window again keeps the dataset that is already open instead of running the query
    // a second time.
    if (!dados_.Active())
        dados_.Open();
    for (int i = 0; i < 4; ++i)
        dados_.FieldByName(QLatin1String(kColunas[i]))
            .SetDisplayLabel(QString::fromUtf8(kColunasLista[i]));
    // COD_EMP is selected as the row's key and has no edit on the page, so it is kept out of the
    // user's sight.
    if (db::Field *emp = dados_.FindField(u"COD_EMP"_s))
        emp->SetVisible(false);
    ui::TfrmTempManut::FormShow();
    // With insert and delete hidden, altering the company's single set of lists is what remains.
    actNovo->setVisible(false);
    actExcluir->setVisible(false);
    binder_->load();
}

void TfrmSelmiParam::actSalvarExecute()
{
    // With the dataset closed or merely browsing there is no pending edit, so the save ends
    // silently, without checks or questions.
    if (dados_.State() == db::DatasetState::Browse || !dados_.Active())
        return;
    bool vazia = false;
    // A malformed list stops the save at the first edit that has one, while an empty list is only
    // noted. The note gathers over all four edits, so two empty lists still lead to one question.
    for (QLineEdit *e : dbeTipos) {
        if (!app::ListaCodigosValida(e->text())) {
            MensagemSistema(u"Informe os códigos separados por vírgula, ex: 1,4,6"_s, u"I"_s);
            e->setFocus();
            return;
        }
        vazia = vazia || e->text().trimmed().isEmpty();
    }
    // Declining leaves before the template's save is called: nothing is written and the typed
    // lists stay in the edits.
    if (vazia && !ConfirmacaoSistema(u"Operações sem Tipo de Movimento informado não serão "
                                     "enviadas ao arquivo. Tem certeza que deseja continuar?"_s,
                                     u"N"_s))
        return;
    // A failed save is shown here, since an exception must not escape into Qt's event loop.
    try {
        ui::TfrmTempManut::actSalvarExecute();
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
    }
}

TfrmSelmiGeracao::TfrmSelmiGeracao(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"TfrmSelmiGeracao"_s);
    setWindowTitle(Caption());
    actGerar = new QAction(u"Gerar"_s, this);
    actGerar->setObjectName(u"actGerar"_s);
    actGerar->setToolTip(u"Gerar Arquivo"_s);
    tlbButton->addAction(actGerar);
    pgbProgresso = new QProgressBar(this);
    pgbProgresso->setObjectName(u"pgbProgresso"_s);
    pgbProgresso->setMaximumWidth(160);
    tlbButton->addWidget(pgbProgresso);
    // Passing this as the context ends the connection together with the window, so the lambda
    // cannot run on a destroyed form.
    connect(actGerar, &QAction::triggered, this, [this] { actGerarExecute(); });

    auto *layout = new QVBoxLayout(body());
    auto *fil = new QGroupBox(u"Filial"_s, body());
    auto *hf = new QHBoxLayout(fil);
    cbbFilial = new QComboBox(fil);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumContentsLength(34);
    hf->addWidget(cbbFilial);
    hf->addStretch();
    layout->addWidget(fil);
    auto *per = new QGroupBox(u"Período"_s, body());
    auto *hp = new QHBoxLayout(per);
    wwdtpIni = new QDateEdit(QDate::currentDate(), per);
    wwdtpFim = new QDateEdit(QDate::currentDate(), per);
    for (QDateEdit *d : {wwdtpIni, wwdtpFim}) {
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setCalendarPopup(true);
    }
    wwdtpIni->setObjectName(u"wwdtpIni"_s);
    wwdtpFim->setObjectName(u"wwdtpFim"_s);
    hp->addWidget(new QLabel(u"Data Inicial"_s, per));
    hp->addWidget(wwdtpIni);
    hp->addWidget(new QLabel(u"Data Final"_s, per));
    hp->addWidget(wwdtpFim);
    hp->addStretch();
    layout->addWidget(per);
    auto *par = new QGroupBox(u"Parâmetros utilizados"_s, body());
    auto *fp = new QFormLayout(par);
    // Read once, for display only: the labels keep the lists as they were when the window was
    // built, and actGerarExecute reads them again for the query. Without a parameter record the
    // four labels stay blank.
    const auto p = LeParametrosSelmi(db_, db::currentCompany());
    const QString valores[4] = {p ? p->TIPO_MOVTO_VENDA : QString(),
                                p ? p->TIPO_MOVTO_BONIFICACAO : QString(),
                                p ? p->TIPO_MOVTO_DEVOL_VENDA : QString(),
                                p ? p->TIPO_MOVTO_DEVOL_BONIF : QString()};
    const char *titulos[4] = {"Tipo Movto Venda", "Tipo Movto Bonificação",
                              "Tipo Movto Devol Venda", "Tipo Movto Devol Bonificação"};
    for (int i = 0; i < 4; ++i) {
        lblTipos[i] = new QLabel(valores[i], par);
        fp->addRow(QString::fromUtf8(titulos[i]), lblTipos[i]);
    }
    layout->addWidget(par);
    layout->addStretch();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    PreencheComboFiliais(db_, app::lookupScope(db_, db::currentCompany(), user.userCode), false,
                         cbbFilial);
    // An empty branch list gets index -1, that is, no selection; currentData() is then invalid and
    // its toInt() gives 0 as the branch of the request.
    cbbFilial->setCurrentIndex(cbbFilial->count() > 0 ? 0 : -1);
    resize(460, 360);
}

QString TfrmSelmiGeracao::Caption()
{
    return u":: Selmi - Geração ::"_s;
}

void TfrmSelmiGeracao::actGerarExecute()
{
    // Each return below clears or replaces this text; a new way out has to do the same or the
    // window would go on saying that it is searching.
    stbPainel0->setText(u"Pesquisando movimentação, aguarde..."_s);
    // One copy of the screen's values feeds the check, the query, the suggested name and the
    // generation, so they all work on the same request.
    const PedidoArquivoSelmi p{db::currentCompany(), cbbFilial->currentData().toInt(),
                               wwdtpIni->date(), wwdtpFim->date()};
    QList<PedidoSelmi> pedidos;
    try {
        // The check comes before the query and reports through Error, like the query itself, so
        // one handler serves both. The orders fetched here only tell whether the period has data;
        // GeraArquivoSelmi receives the request, not this list.
        ConfereArquivoSelmi(db_, p);
        pedidos = PRC_ERP_GERACAO_SELMI_NFS(db_, p.empresa, p.filial, p.inicio, p.fim,
                                            LeParametrosSelmi(db_, p.empresa)->listas());
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"I"_s);
        // The focus moves only for a reversed period, such as the 10th to the 5th of a month;
        // other errors leave it where it was.
        if (p.fim < p.inicio)
            wwdtpIni->setFocus();
        stbPainel0->clear();
        return;
    }
    if (pedidos.isEmpty()) {
        MensagemSistema(u"Não há dados a serem gerados no período selecionado!"_s, u"I"_s);
        stbPainel0->clear();
        return;
    }
    // The name is asked only when there is something to write, and a cancelled dialog returns an
    // empty path, which ends the run before any file is generated.
    const QString caminho = ui::EscolheArquivo({.tipo = ui::PedidoArquivo::Tipo::Salvar,
                                                .titulo = u"Salvar Arquivo"_s,
                                                .inicio = NomeArquivoSelmi(db_, p),
                                                .filtro = u"Arquivos texto (*.TXT)"_s,
                                                .sufixoPadrao = u"TXT"_s});
    if (caminho.isEmpty()) {
        stbPainel0->clear();
        return;
    }
    // The outcome has three ends: failed, with its message shown; neither failed nor concluded,
    // which leaves without a message; and concluded. The bar goes back to zero before they are
    // told apart, so it is reset in all three.
    const jobs::JobOutcome fim = GeraArquivoSelmi(db_, p, caminho);
    pgbProgresso->setValue(0);
    if (fim.falhou()) {
        MensagemSistema(u"Erro ao gerar o arquivo de integração Selmi! Msg.Original: "_s +
                            fim.mensagem,
                        u"E"_s);
        stbPainel0->setText(u"Erro ao gerar o arquivo!"_s);
        return;
    }
    if (!fim.concluido()) {
        stbPainel0->clear();
        return;
    }
    MensagemSistema(u"Arquivo gerado com sucesso!"_s, u"I"_s);
    stbPainel0->setText(u"Geração concluída!"_s);
}

} // namespace tarvo::integrations
