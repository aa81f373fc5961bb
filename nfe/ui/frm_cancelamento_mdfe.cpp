/*
 * Finds one MDF-e by number and series or by access key and sends its cancellation. A search fills
 * encontrado_ and sets pesquisou_; these two are what the cancel action works from, not the grid,
 * which merely displays them. actCancelarExecute checks the user's right, lets podeCancelar judge
 * the row and the justification, asks for confirmation and then calls the service. Success empties
 * the search, so another cancellation needs a new one, while a failure leaves the input in place
 * for another try.
 */
#include "nfe/ui/frm_cancelamento_mdfe.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "logistics/carga_por_mdfe.h"
#include "nfe/mdfe_pastas.h"
#include "nfe/mdfe_routines.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/status_sefaz.h"
#include "nfe/tdm_nfe.h"
#include "nfe/ui/nfe_step_widgets.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tarvo::nfe {

namespace {

// Upper case, at most 255 characters, as typed.
class JustificativaMDFe : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    // Replaces the key event with one carrying upper-case text, so the base class still does the
    // inserting, undo and selection handling. Typing "ç" inserts "Ç"; digits, Backspace and
    // control shortcuts have no printable lower-case text and go through unchanged.
    void keyPressEvent(QKeyEvent *event) override
    {
        const QString t = event->text();
        if (!t.isEmpty() && t.at(0).isPrint() && t.toUpper() != t) {
            QKeyEvent upper(event->type(), event->key(), event->modifiers(), t.toUpper());
            QPlainTextEdit::keyPressEvent(&upper);
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
};

} // namespace

QString TfrmCancelamentoMDFe::Caption()
{
    return QStringLiteral(":: Cancelamento de MDFe ::");
}

QString TfrmCancelamentoMDFe::Rotina()
{
    return QStringLiteral("Cancela MDFe");
}

TfrmCancelamentoMDFe::TfrmCancelamentoMDFe(TdmNFe &dm, StatusSefaz &status, QWidget *parent)
    : TfrmMDFeBase(dm, status, Caption(), parent)
{
    setObjectName(QStringLiteral("TfrmCancelamentoMDFe"));
    actLocalizar->setEnabled(true);
    actLocalizar->setText(QStringLiteral("Pesquisar"));
    connect(actLocalizar, &QAction::triggered, this, [this] { actLocalizarExecute(); });
    actCancelarMDFe = new QAction(QStringLiteral("Cancelar"), this);
    actCancelarMDFe->setObjectName(QStringLiteral("actCancelar"));
    connect(actCancelarMDFe, &QAction::triggered, this, [this] { actCancelarExecute(); });
    // Must exist before CriaLogEtapa below, which receives it together with the log.
    actSalvar = new QAction(QStringLiteral("Salvar"), this);
    actSalvar->setObjectName(QStringLiteral("actSalvar"));
    connect(actSalvar, &QAction::triggered, this, [this] { SalvaLogComo(this, reLog); });

    auto *layout = new QVBoxLayout(body());
    QGridLayout *filtro = criaListasEmpresaFilial();
    // The company is fixed: the search filters by db::currentCompany(), not by this list.
    dblckEmpresa->setEnabled(false);
    layout->addLayout(filtro);

    auto *gbFiltros = new QGroupBox(QStringLiteral("Filtros"), body());
    gbFiltros->setObjectName(QStringLiteral("rdgTipoPesq"));
    auto *lf = new QHBoxLayout(gbFiltros);
    rdgTipoPesq = new QButtonGroup(this);
    auto *porNumero = new QRadioButton(QStringLiteral("Num. MDF-e"), gbFiltros);
    auto *porChave = new QRadioButton(QStringLiteral("Chave de Acesso"), gbFiltros);
    // The ids given here are what checkedId() returns later: 0 for the number, 1 for the access
    // key. rdgTipoPesqClick and actLocalizarExecute both compare with 1.
    rdgTipoPesq->addButton(porNumero, 0);
    rdgTipoPesq->addButton(porChave, 1);
    porNumero->setChecked(true);
    lf->addWidget(porNumero);
    lf->addWidget(porChave);
    lblPesquisa = new QLabel(QStringLiteral("Nº do MDFe"), gbFiltros);
    edtPesquisa = new QLineEdit(gbFiltros);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    // Only digits are taken as typed.
    edtPesquisa->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,44}")), this));
    edtSerie = new QLineEdit(gbFiltros);
    edtSerie->setObjectName(QStringLiteral("edtSerie"));
    edtSerie->setMaxLength(3);
    edtSerie->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), this));
    lf->addWidget(lblPesquisa);
    lf->addWidget(edtPesquisa, 1);
    lf->addWidget(new QLabel(QStringLiteral("Série"), gbFiltros));
    lf->addWidget(edtSerie);
    lf->addWidget(BotaoDaAcao(actLocalizar, gbFiltros, "btnPesquisar"));
    layout->addWidget(gbFiltros);
    // idClicked comes from a user's click and not from setChecked, which is why FormShow calls
    // rdgTipoPesqClick itself.
    connect(rdgTipoPesq, &QButtonGroup::idClicked, this, [this] { rdgTipoPesqClick(); });

    grdMDFe = CriaGrade(body(), "grdMDFe");
    grdMDFe->setMinimumHeight(70);
    layout->addWidget(grdMDFe);
    // Titled, and empty, before the first search.
    mostraEncontrado();

    auto *gbJust = new QGroupBox(QStringLiteral("Justificativa"), body());
    auto *lj = new QHBoxLayout(gbJust);
    mmJustificativa = new JustificativaMDFe(gbJust);
    mmJustificativa->setObjectName(QStringLiteral("mmJustificativa"));
    mmJustificativa->setMaximumHeight(80);
    auto *condicoes = new QLabel(QStringLiteral("Condições para Cancelamento:\n- MDF-e autorizado "
                                                "há menos de 24 horas;\n- Ainda não tenha ocorrido "
                                                "o início do transporte;"),
                                 gbJust);
    condicoes->setObjectName(QStringLiteral("mmCondicoes"));
    lj->addWidget(mmJustificativa, 1);
    lj->addWidget(condicoes);
    layout->addWidget(gbJust);

    auto *gbLog = new QGroupBox(QStringLiteral("Resultado da Execução Atual"), body());
    auto *ll = new QVBoxLayout(gbLog);
    reLog = CriaLogEtapa(gbLog, QStringLiteral("reLog"), actSalvar);
    ll->addWidget(reLog);
    layout->addWidget(gbLog, 1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BotaoDaAcao(actCancelarMDFe, body(), "btnCancelar"));
    layout->addLayout(botoes);
}

TfrmCancelamentoMDFe::~TfrmCancelamentoMDFe() = default;

void TfrmCancelamentoMDFe::FormShow()
{
    // The lists have to be filled first, because the next line loads the parameters of the branch
    // selected in them. podeCancelar later reads the folder from those parameters.
    preencheListas(AbreStatusEFiliais(dm_));
    CarregaParametrosNFe(dm_, filialSelecionada());
    rdgTipoPesqClick();
    edtPesquisa->setFocus();
}

void TfrmCancelamentoMDFe::rdgTipoPesqClick()
{
    const bool chave = rdgTipoPesq->checkedId() == 1;
    lblPesquisa->setText(chave ? QStringLiteral("Chave de Acesso") : QStringLiteral("Nº do MDFe"));
    // The series takes no part in a search by access key. Its text is kept, so it is there again
    // when the user switches back to the number.
    edtSerie->setEnabled(!chave);
}

void TfrmCancelamentoMDFe::AdicionaLog(const QString &texto, Qt::GlobalColor cor)
{
    AdicionaLinhaLog(reLog, texto, cor);
}

void TfrmCancelamentoMDFe::actLocalizarExecute()
{
    const bool chave = rdgTipoPesq->checkedId() == 1;
    // The former result is dropped before the inputs are checked. Whichever way this search ends
    // early, podeCancelar then finds nothing to cancel instead of a row from an earlier search.
    pesquisou_ = false;
    encontrado_ = {};
    if (filialSelecionada() == 0) {
        MensagemSistema(QStringLiteral("Filial deve ser selecionada!"), QStringLiteral("I"));
        dblckFilial->setFocus();
        return;
    }
    if (edtPesquisa->text().trimmed().isEmpty()) {
        MensagemSistema(chave ? QStringLiteral("Informe a chave de acesso!")
                              : QStringLiteral("Informe o Nº do MDFe!"),
                        QStringLiteral("I"));
        edtPesquisa->setFocus();
        return;
    }
    // Asked for only with the number, since the number search filters by both; an access key is
    // searched alone.
    if (!chave && edtSerie->text().trimmed().isEmpty()) {
        MensagemSistema(QStringLiteral("Informe a série do MDFe!"), QStringLiteral("I"));
        edtSerie->setFocus();
        return;
    }
    // The current company's MDF-e only.
    QVariantList valores{db::currentCompany(), filialSelecionada()};
    // The condition adds its placeholders after the two fixed ones, so its values must be appended
    // in the same order. Searching number 120, series 1 binds company, branch, 120 and 1;
    // searching by key binds company, branch and the key.
    QString condicao;
    if (chave) {
        condicao = QStringLiteral(" AND R.MDFE_CHAVEACESSO = ?");
        valores << edtPesquisa->text().trimmed();
    } else {
        // A series that is not a number matches nothing rather than failing the search.
        condicao = QStringLiteral(" AND R.MDFE_NUM = ? AND ") +
                   dm_.adoconn().dialect().integerCode(QStringLiteral("R.MDFE_SERIE")) +
                   QStringLiteral(" = ?");
        // Digits beyond what a 64-bit integer holds convert to 0, so the query then looks for
        // number 0 rather than failing.
        valores << edtPesquisa->text().trimmed().toLongLong() << edtSerie->text().trimmed().toInt();
    }
    try {
        QSqlQuery q = dm_.adoconn().exec(
            QStringLiteral("SELECT R.MDFE_NUM, R.MDFE_SERIE, R.MDFE_CHAVEACESSO, R.MDFE_PROTOCOLO,"
                           " R.MDFE_SITUACAO, R.MDFE_DATA_PROTOCOLO, R.MDFE_PROTOCOLO_CANCEL,"
                           " R.MDFE_PROTOCOLO_ENCERRAMENTO, D.UF FROM LG_ROMANEIO R"
                           " JOIN TDIVISAO D ON D.COD_EMP = R.COD_EMP AND D.COD_DIV = R.MDFE_DIV"
                           " WHERE ") +
                logistics::EmpresaCargaPorMDFe(QStringLiteral("R")) +
                QStringLiteral(" = ? AND R.MDFE_DIV = ?") + condicao,
            valores);
        encontrado_ = db::RowSet::fromQuery(q);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
        return;
    }
    // Set once the query has run, even if it found no row; podeCancelar therefore tests the
    // emptiness of the result as well. After a database error it stays false.
    pesquisou_ = true;
    // The description is a computed column at the end of the set. The loop below appends one value
    // to each row, which keeps rows and column names the same length.
    encontrado_.columns << QStringLiteral("SITUACAO_DESC");
    // Index 4 is MDFE_SITUACAO, the fifth column of the SELECT; reordering that list means
    // changing the index here. The text is cut to 18 characters, so a description of 25 loses its
    // last 7.
    for (QVariantList &row : encontrado_.rows)
        row << DescricaoSituacaoMDFe(row.value(4).toInt()).left(18);
    mostraEncontrado();
    if (encontrado_.isEmpty()) {
        MensagemSistema(QStringLiteral("MDFe não encontrado!"), QStringLiteral("I"));
        edtPesquisa->setFocus();
    }
}

// The search's rows in the grid, under its titles.
void TfrmCancelamentoMDFe::mostraEncontrado()
{
    PreencheGrade(grdMDFe, encontrado_,
                  {{"MDFE_NUM", "MDFe"},
                   {"MDFE_SERIE", "Série"},
                   {"MDFE_CHAVEACESSO", "Chave de Acesso"},
                   {"MDFE_DATA_PROTOCOLO", "Data Autorização"},
                   {"SITUACAO_DESC", "Situação"}});
}

// Returns true only when the cancellation may go on; otherwise the user has seen the reason. The
// checks run from configuration to search, document state and justification, and the first that
// fails ends the method, so just one refusal is shown.
bool TfrmCancelamentoMDFe::podeCancelar()
{
    db::Dataset &p = dm_.adodts_NFEParametros;
    // The field pointer is null when the parameters are closed, have no row or lack the column.
    // These cases and a folder that does not exist end in the same refusal, before a document is
    // looked at.
    const db::Field *pasta = p.Active() && !p.IsEmpty()
                                 ? p.FindField(QStringLiteral("PATHXML_MDFECANCELADOS"))
                                 : nullptr;
    if (!pasta || !PastaMDFeExiste(pasta->AsString())) {
        MensagemSistema(QStringLiteral("Problemas com configuração dos diretórios da filial "
                                       "padrão. Verifique os parâmetros da filial!"),
                        QStringLiteral("E"));
        return false;
    }
    // Shows the reason, puts the focus on the field to correct and returns false, so that each
    // check below can refuse in a single return.
    const auto recusa = [](const QString &texto, QWidget *foco) {
        MensagemSistema(texto, QStringLiteral("I"));
        foco->setFocus();
        return false;
    };
    if (!pesquisou_ || encontrado_.isEmpty())
        return recusa(QStringLiteral("Não há MDFe a ser cancelado! Efetue a pesquisa!"),
                      edtPesquisa);
    // The first row is the one judged, and actCancelarExecute takes the same row 0 for the
    // cancellation.
    const LinhaMDFe m(encontrado_, 0);
    const int situacao = m.valor("MDFE_SITUACAO").toInt();
    // Either sign is enough. A row still in situation 6 but with a closing protocol is refused as
    // closed. This test and the next come before the general one below, so that the user reads the
    // exact reason instead of "Somente MDFes autorizados".
    if (situacao == 8 || m.preenchido("MDFE_PROTOCOLO_ENCERRAMENTO"))
        return recusa(QStringLiteral("MDFe está encerrado, não é possível efetuar o cancelamento!"),
                      edtPesquisa);
    if (situacao == 11 || m.preenchido("MDFE_PROTOCOLO_CANCEL"))
        return recusa(QStringLiteral("MDFe já cancelado!"), edtPesquisa);
    // Situation 9 only warns and goes on to the justification checks, because the else branch is
    // skipped. Otherwise situation 6 with a protocol passes silently, while 6 without one, or for
    // example 5, is refused.
    if (situacao == 9)
        MensagemSistema(QStringLiteral("MDFe encontra-se com a situação de \"Encerramento "
                                       "rejeitado\". Lembre-se, só é possível cancelar MDFes que "
                                       "não tenha ocorrido o início do transporte!"),
                        QStringLiteral("I"));
    else if (situacao != 6 || !m.preenchido("MDFE_PROTOCOLO"))
        return recusa(QStringLiteral("Somente MDFes autorizados podem ser cancelados!"),
                      edtPesquisa);
    // Both limits are inclusive: 15 and 255 characters pass, 14 and 256 are refused.
    const int tamanho = int(mmJustificativa->toPlainText().size());
    if (tamanho < 15)
        return recusa(QStringLiteral("A justificativa deve ter no mínimo 15 caracteres!"),
                      mmJustificativa);
    if (tamanho > 255)
        return recusa(QStringLiteral("A justificativa deve ter no máximo 255 caracteres!"),
                      mmJustificativa);
    return true;
}

void TfrmCancelamentoMDFe::actCancelarExecute()
{
    // The right comes first, and the || stops there when it is missing, so a user without it does
    // not go through podeCancelar's messages.
    if (!UsuarioPodeRotinaMDFe(dm_.adoconn(), Rotina(), app::Direito::Excluir) || !podeCancelar())
        return;
    // Row 0 may be read here because podeCancelar has just refused an empty result.
    const LinhaMDFe m(encontrado_, 0);
    if (!ConfirmacaoSistema(NomeUsuarioMDFe(dm_) +
                            QStringLiteral(", deseja realmente cancelar o MDFe ") +
                            m.V("MDFE_NUM") + QStringLiteral(" ?")))
        return;
    // Written before the service is called, so the log names the document even when the call
    // fails.
    AdicionaLog(QStringLiteral("**** Cancelamento do MDFe ") + m.V("MDFE_NUM") +
                QStringLiteral(", Chave de Acesso ") + m.V("MDFE_CHAVEACESSO") +
                QStringLiteral(" ****"));
    // Stays empty if the try block throws. The user then sees the error and after it the "NÃO foi
    // cancelado" message, since an empty answer is not "135".
    QString resposta;
    try {
        // Loads the parameters for the branch selected now. It sits inside the try, so a failed
        // load is reported like a failed call and the service is not reached.
        CarregaParametrosNFe(dm_, filialSelecionada());
        resposta = servicos().CancelaMDFe(m.V("MDFE_CHAVEACESSO"), m.V("MDFE_PROTOCOLO"),
                                          mmJustificativa->toPlainText().trimmed(), m.V("UF"));
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
    }
    // Only this answer counts as cancelled. In the other cases the search and the justification
    // remain, and the user can try again without retyping.
    if (resposta == QLatin1String("135")) {
        MensagemSistema(QStringLiteral("MDFe cancelado com sucesso!"), QStringLiteral("I"));
        edtPesquisa->clear();
        mmJustificativa->clear();
        // Both parts of the search state are reset, so a second click on "Cancelar" is refused
        // with the request to search first.
        encontrado_ = {};
        pesquisou_ = false;
        // Removes the rows but keeps the column titles.
        grdMDFe->setRowCount(0);
    } else {
        MensagemSistema(QStringLiteral("MDFe NÃO foi cancelado, verifique o log!"),
                        QStringLiteral("I"));
    }
}

} // namespace tarvo::nfe
