// The return wizard's search page: the search, the partner and product lookups, and its Next,
// which hands the ticked documents to the rules and shows the return page.

#include "invoicing/ui/frm_devolucao_nf.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/expandable_rows.h"
#include "framework/ui/form_registry.h"
#include "invoicing/return_choice.h"
#include "invoicing/return_search.h"
#include "sales/ui/f_con_cliente.h"
#include "sales/ui/frm_cliente_cadastro.h"
#include "stock/ui/f_cons_forn.h"
#include "stock/ui/stock_windows.h"
#include "stock/tdm_est.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace tarvo::invoicing {

namespace {

// Returns the logged-in user's data by value, so a caller can take a single field, such as
// nickname or userCode, within an expression.
db::TRyApplicationContextUserData usuarioLogado()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u;
}

// A date edit cannot be left empty, so its minimum date stands for "not filled in" and becomes a
// null QDate. Any other date passes through unchanged.
QDate dataDoCampo(const QDateEdit *d)
{
    return d->date() == d->minimumDate() ? QDate() : d->date();
}

} // namespace

// Gathers the page's fields into a filter and has it validated before anything on screen changes.
// A refused filter leaves the previous result in the grid.
void TfrmDevolucaoNF::btnBuscarClick()
{
    FiltroBuscaDevolucao f;
    f.filial = dblckFilial->currentData().toInt();
    f.codigoParceiro = edtCodCliNF->text();
    f.nomeParceiro = edtNomeFantasia->text();
    f.numero = edtNumNota->text();
    f.serie = edtSerieNF->text();
    f.produto = edtCodProd->text();
    f.dataInicial = dataDoCampo(wwdtpDataEmissaoIni);
    f.dataFinal = dataDoCampo(wwdtpDataEmissaoFim);
    const FalhaFiltroDevolucao falha = ValidaFiltroBuscaDevolucao(f);
    // The missing date has its own branch because the page repairs it: the mandatory mark moves
    // from the invoice group to the emission group and both dates become today. Today is not the
    // minimum date, so dataDoCampo hands over real dates on the next click and the clerk can
    // simply search again.
    if (falha == FalhaFiltroDevolucao::DataObrigatoria) {
        setMandatory(grpNotaFiscal, false);
        setMandatory(grpEmissao, true);
        MensagemSistema(MensagemFiltroDevolucao(falha), u"I"_s);
        wwdtpDataEmissaoIni->setDate(QDate::currentDate());
        wwdtpDataEmissaoFim->setDate(QDate::currentDate());
        wwdtpDataEmissaoIni->setFocus();
        markMandatoryFields(jvWizBuscaNF);
        return;
    }
    if (falha != FalhaFiltroDevolucao::Nenhuma) {
        MensagemSistema(MensagemFiltroDevolucao(falha), u"I"_s);
        return;
    }
    // Collapsed before the search and the redraw, so that no preview opened for the previous
    // result stays open over the new one.
    previa(draft_.tipo)->collapseAll();
    if (const std::optional<AvisoDevolucao> aviso =
            BuscaDocumentosDevolucao(db_, company_, draft_, f)) {
        // A notice does not skip the redraw. The grid is brought up to date first, so what the
        // clerk sees behind the message already belongs to this search.
        mostraResultado();
        MensagemSistema(aviso->mensagem, aviso->tipo);
        return;
    }
    mostraResultado();
    limpaMarcas();
}

void TfrmDevolucaoNF::edtCodCliNFExit()
{
    const QString codigo = edtCodCliNF->text().trimmed();
    if (codigo.isEmpty()) {
        edtCodCliNF->clear();
        edtNomeFantasia->clear();
        return;
    }
    // The return type goes along with the code because it decides what kind of partner is meant,
    // and the not-found message is picked by the same type. Text that is not a number reaches the
    // lookup as 0.
    const std::optional<QString> nome =
        NomeParceiroDevolucao(db_, company_, draft_.tipo, codigo.toInt());
    if (!nome) {
        MensagemSistema(MensagemParceiroNaoEncontrado(draft_.tipo), u"I"_s);
        return;
    }
    // Written back from the number, so spaces and leading zeros go: " 0042" becomes "42".
    edtCodCliNF->setText(QString::number(codigo.toInt()));
    edtNomeFantasia->setText(*nome);
}

// Supplier entries browse a supplier list opened here; the other return types use the customer
// lookup. Both end by filling the same code and name fields.
void TfrmDevolucaoNF::btnPesquisarClick()
{
    // Only a row the clerk chose is copied; closing the lookup leaves the fields as they were.
    if (draft_.tipo == TipoNotaDevolucao::Entrada) {
        db::Dataset fornecedores(&db_, db::Dataset::Kind::Client);
        fornecedores.setSql(u"SELECT COD_FORN, FANTASIA, RAZAO_SOCIAL FROM TFORNECEDOR"
                            " WHERE COD_EMP = ? ORDER BY FANTASIA"_s);
        fornecedores.setParams({company_});
        fornecedores.Open();
        // The lookup works on this dataset, and the chosen supplier is read from the dataset's
        // current record after exec. The dataset is declared first so that it outlives the dialog.
        // The IsEmpty test covers a dialog accepted with no supplier listed.
        stock::TF_consForn consulta(fornecedores, this);
        if (consulta.exec() != QDialog::Accepted || fornecedores.IsEmpty())
            return;
        edtCodCliNF->setText(fornecedores.FieldByName(u"COD_FORN"_s).AsString().trimmed());
        edtNomeFantasia->setText(fornecedores.FieldByName(u"FANTASIA"_s).AsString().trimmed());
        return;
    }
    sales::TF_conCliente consulta(db_, sales::ModoConsultaCliente::Devolucao, this);
    consulta.exec();
    // This lookup's choice is told by its code, not by the result of exec: zero or less means no
    // customer was picked.
    if (consulta.CodCli() <= 0)
        return;
    edtCodCliNF->setText(QString::number(consulta.CodCli()));
    edtNomeFantasia->setText(consulta.NomeFantasia().trimmed());
}

void TfrmDevolucaoNF::edtCodProdExit()
{
    const QString codigo = edtCodProd->text().trimmed();
    if (codigo.isEmpty())
        return;
    // The function takes a list of codes and answers with a map by code. One code is asked for
    // here, so the first entry is the product, once the empty map has been ruled out.
    const QHash<int, QVariantMap> p = ProdutosDevolucao(db_, company_, {codigo.toInt()});
    if (p.isEmpty()) {
        MensagemSistema(u"Produto não encontrado! "_s, u"I"_s);
        return;
    }
    edtDescProd->setText(p.begin()->value(u"DESCRICAO"_s).toString());
}

// Opens the product window by its registered name and waits for it to close. The window returns
// nothing itself: the choice is read afterwards from the current record of the stock module's
// tbProd.
void TfrmDevolucaoNF::btnPesqProdClick()
{
    QWidget *lookup = CriaFormPorNome(u"TF_tabProd"_s);
    if (!lookup) {
        MensagemSistema(u"Rotina ainda não disponível"_s, u"I"_s);
        return;
    }
    // Without a parent the form is a top-level window, and no other widget will delete it. The
    // dialog branch therefore deletes it by hand, and the other branch lets it delete itself on
    // close.
    lookup->setParent(nullptr);
    if (auto *dialog = qobject_cast<QDialog *>(lookup)) {
        dialog->exec();
        delete dialog;
    } else {
        // A plain widget has no exec, so a local event loop does the waiting. Closing must destroy
        // the window, because the loop ends on its destroyed signal; a window that was merely
        // hidden would leave the loop running.
        lookup->setAttribute(Qt::WA_DeleteOnClose);
        lookup->setWindowModality(Qt::ApplicationModal);
        QEventLoop loop;
        connect(lookup, &QObject::destroyed, &loop, &QEventLoop::quit);
        lookup->show();
        loop.exec();
    }
    stock::Tdm_est *est = stock::programStockModule();
    if (!est || !est->tbProd.Active() || est->tbProd.IsEmpty())
        return;
    const db::Field &codigo = est->tbProd.FieldByName(u"COD_PROD"_s);
    // A null or zero code is not a product, and the fields keep what they had.
    if (codigo.IsNull() || codigo.AsLargeInt() == 0)
        return;
    edtCodProd->setText(QString::number(codigo.AsLargeInt()));
    edtDescProd->setText(est->tbProd.FieldByName(u"DESCRICAO"_s).AsString().trimmed());
}

// Finds the customer for a return that needs one: from the existing customers if the user may not
// register any, otherwise through the registration form. The result is true only with a code above
// zero, and cliente starts at 0 so that giving up on either path counts as no choice.
bool TfrmDevolucaoNF::escolheClienteCupom(bool podeCadastrar, int &cliente)
{
    cliente = 0;
    if (!podeCadastrar) {
        MensagemSistema(MensagemSemCadastroCliente(usuarioLogado().nickname), u"I"_s);
        sales::TF_conCliente consulta(db_, sales::ModoConsultaCliente::Devolucao, this);
        consulta.exec();
        cliente = consulta.CodCli();
        return cliente > 0;
    }
    if (!ConfirmacaoSistema(PerguntaCadastroCliente(), u"S"_s))
        return false;
    auto *cadastro = qobject_cast<sales::TfrmClienteCadastro *>(
        CriaFormPorNome(u"TfrmClienteCadastro"_s));
    if (!cadastro)
        return false;
    cadastro->setParent(nullptr);
    cadastro->setAttribute(Qt::WA_DeleteOnClose);
    cadastro->setWindowModality(Qt::ApplicationModal);
    // The callback writes to the caller's variable by reference. That holds because the loop below
    // keeps this method running until the window is destroyed.
    cadastro->AbreParaDevolucao([&cliente](int codigo) { cliente = codigo; });
    QEventLoop loop;
    connect(cadastro, &QObject::destroyed, &loop, &QEventLoop::quit);
    cadastro->show();
    loop.exec();
    return cliente > 0;
}

// Returning true lets the wizard move on; each false keeps the clerk on the search page.
bool TfrmDevolucaoNF::jvWizBuscaNFNextButtonClick()
{
    // Each Next sets the exit date back to today, so a date typed during an earlier pass through
    // the return page is not carried over.
    wwdtpDataSaida->setDate(QDate::currentDate());
    limpaMarcas();
    EscolhaDevolucao e =
        EscolheDocumentosDevolucao(db_, company_, usuarioLogado().userCode, draft_);
    // The first run of the rules can answer that a customer is needed. They then run again with
    // the chosen code, and that second answer replaces the first, so the notice tested below comes
    // from the latest run.
    if (e.precisaCliente) {
        int cliente = 0;
        if (!escolheClienteCupom(e.podeCadastrarCliente, cliente))
            return false;
        e = EscolheDocumentosDevolucao(db_, company_, usuarioLogado().userCode, draft_, cliente);
    }
    if (e.aviso) {
        if (e.marcaNotaSelecionada) {
            setMandatory(grpNotaFiscal, true);
            MensagemSistema(e.aviso->mensagem, e.aviso->tipo);
            markMandatoryFields(jvWizBuscaNF);
        } else {
            MensagemSistema(e.aviso->mensagem, e.aviso->tipo);
        }
        return false;
    }
    // Set after the rules have run, from the draft's partial flag.
    setStepSubtitle(jvWizDevolucao,
                    draft_.parcial
                        ? u"Realize a conferência dos dados da Nota referência para a Devolução"
                          " PARCIAL"_s
                        : u"Realize a conferência dos dados da Nota referência para a Devolução"
                          " TOTAL"_s);
    return true;
}

// Copies the draft to the return page: recipient, totals, ticked documents, then items. It can be
// called again, since each grid is cleared before it is filled.
void TfrmDevolucaoNF::mostraDevolucao()
{
    const DevolucaoRascunho &d = draft_;
    lblCliNF->setText(d.tipo == TipoNotaDevolucao::Entrada ? u"Forn."_s : u"Cliente"_s);
    edtCodCli->setText(d.destinatario.codigo ? QString::number(d.destinatario.codigo) : QString());
    edtRazaoSocial->setText(d.destinatario.razaoSocial);
    edtCNPJ->setText(d.destinatario.cnpj);
    edtIE->setText(d.destinatario.ie);
    edtEndereco->setText(d.destinatario.endereco);
    edtNumero->setText(d.destinatario.numero);
    edtBairro->setText(d.destinatario.bairro);
    edtCEP->setText(d.destinatario.cep);
    mostraTotais();

    // The documents in process, without the columns every one of them shares.
    const QStringList fora = d.tipo == TipoNotaDevolucao::Emitida
                                 ? QStringList{u"COD_CLI"_s, u"VR_NF"_s}
                             : d.tipo == TipoNotaDevolucao::Entrada ? QStringList{u"COD_FORN"_s}
                                                                    : QStringList{u"VR_PEDIDO"_s};
    // Holds positions in the full column list, not in the reduced grid, because textoDocumento
    // expects the full position. If columns 0 and 2 are left out, the list starts 1, 3, and grid
    // column 1 shows document column 3.
    QList<int> colunas;
    QStringList titulosNF;
    const QList<QPair<QString, QString>> todas = colunasDocumento(d.tipo);
    for (int c = 0; c < todas.size(); ++c) {
        const QString &campo = todas[c].first;
        if (campo.isEmpty() || campo == u"SELECIONAR"_s || campo == u"COD_DIV"_s ||
            fora.contains(campo))
            continue;
        colunas << c;
        titulosNF << todas[c].second;
    }
    // Clearing this model also drops its headers, so the titles have to be set again each time.
    modeloNF_->clear();
    modeloNF_->setHorizontalHeaderLabels(titulosNF);
    for (int i : d.selecionados()) {
        QList<QStandardItem *> linha;
        for (int c : colunas)
            linha << new QStandardItem(textoDocumento(d, d.documentos[i], c));
        modeloNF_->appendRow(linha);
    }
    mostraItens();
    wwdbgrdNF->resizeColumnsToContents();
}

} // namespace tarvo::invoicing
