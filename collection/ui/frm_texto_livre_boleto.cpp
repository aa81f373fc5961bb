/*
 * Edits the SQL text kept in a portfolio dataset's TEXTO_LIVRE_SQL field, checking it on demand
 * and again whenever the dialog closes. The dataset comes either from the constructor argument or
 * from a static pointer that has to be set before the parentless-style constructor runs. The memo
 * holds the working text, and the field is written only in done(). Handing a text in through the
 * property detaches the dataset, so the caller must then read the result back itself.
 */
#include "collection/ui/frm_texto_livre_boleto.h"

#include "collection/carteira_cobranca.h"
#include "collection/ui/janela_cobranca.h"
#include "framework/core/messages.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::collection {

using namespace Qt::StringLiterals;

namespace {

db::Dataset *&carteiraAtivaRef()
{
    // One pointer shared by all instances and not owned here. Each dialog copies it at
    // construction, so changing it later does not redirect a dialog already open.
    static db::Dataset *carteira = nullptr;
    return carteira;
}

} // namespace

void TfrmTextoLivreBoleto::defineCarteiraAtiva(db::Dataset *carteira)
{
    carteiraAtivaRef() = carteira;
}

db::Dataset *TfrmTextoLivreBoleto::carteiraAtiva()
{
    return carteiraAtivaRef();
}

TfrmTextoLivreBoleto::TfrmTextoLivreBoleto(QWidget *parent)
    : QDialog(parent), carteira_(carteiraAtiva())
{
    setAttribute(Qt::WA_DeleteOnClose);
    monta();
}

TfrmTextoLivreBoleto::TfrmTextoLivreBoleto(db::Dataset &carteira, QWidget *parent)
    : QDialog(parent), carteira_(&carteira)
{
    // No WA_DeleteOnClose here: EditaTextoLivreBoleto builds this variant on the stack, where a
    // self-delete would be invalid.
    monta();
}

void TfrmTextoLivreBoleto::monta()
{
    setObjectName(u"frmTextoLivreBoleto"_s);
    setWindowTitle(u":: Insira uma instrução SQL para destaque no boleto ::"_s);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    memValidacao = new QPlainTextEdit(this);
    memValidacao->setObjectName(u"memValidacao"_s);
    layout->addWidget(memValidacao, 1);
    auto *botoes = new QHBoxLayout;
    btnValidar = botaoJanela(this, u"btnValidar"_s, u"Validar"_s);
    btnPesquisaBase = botaoJanela(this, u"btnPesquisaBase"_s, u"Pesquisa Base"_s);
    botoes->addWidget(btnValidar);
    botoes->addWidget(btnPesquisaBase);
    botoes->addStretch();
    layout->addLayout(botoes);
    resize(640, 360);
    connect(btnValidar, &QPushButton::clicked, this, &TfrmTextoLivreBoleto::btnValidarClick);
    connect(btnPesquisaBase, &QPushButton::clicked, this,
            &TfrmTextoLivreBoleto::btnPesquisaBaseClick);
    // The field is read only from an open dataset. A missing, closed or blank source all end in
    // the default text, so "   " shows the default too.
    const QString atual = carteira_ && carteira_->Active()
                              ? carteira_->FieldByName(u"TEXTO_LIVRE_SQL"_s).AsString()
                              : QString();
    memValidacao->setPlainText(atual.trimmed().isEmpty() ? TextoLivrePadrao() : atual);
}

QString TfrmTextoLivreBoleto::validarInstrucao()
{
    return ValidaTextoLivre(db::TRyApplicationContext::ADOConnection(),
                            memValidacao->toPlainText());
}

void TfrmTextoLivreBoleto::btnValidarClick()
{
    const QString erro = validarInstrucao();
    MensagemSistema(erro.isEmpty() ? u"Instrução válida! "_s : erro, u"I"_s);
}

void TfrmTextoLivreBoleto::btnPesquisaBaseClick()
{
    if (ConfirmacaoSistema(nomeUsuarioAtual() + u" a instrução SQL informada será substituída pela"
                                                " instrução padrão, tem certeza?"_s,
                           u"N"_s))
        memValidacao->setPlainText(TextoLivrePadrao());
}

void TfrmTextoLivreBoleto::done(int result)
{
    // Accepting and rejecting both pass here, so Esc also runs the check and can store the text.
    // Declining the warning returns before QDialog::done, which keeps the dialog open.
    const QString erro = validarInstrucao();
    if (!erro.isEmpty() &&
        !ConfirmacaoSistema(nomeUsuarioAtual() + u", ATENÇÃO!\n\n"_s + erro +
                                u"\n\nNão será possível utilizar o texto dinâmico na impressão"
                                " dos boletos.\nDeseja continuar mesmo assim?"_s,
                            u"N"_s))
        return;
    // Outside Insert or Edit the typed text is not stored. Only the field is set; posting the
    // record is left to whoever owns the dataset.
    if (carteira_ && (carteira_->State() == db::DatasetState::Insert ||
                      carteira_->State() == db::DatasetState::Edit))
        carteira_->FieldByName(u"TEXTO_LIVRE_SQL"_s).SetValue(memValidacao->toPlainText());
    QDialog::done(result);
}

QString TfrmTextoLivreBoleto::textoLivreSql() const
{
    return memValidacao->toPlainText();
}

void TfrmTextoLivreBoleto::setTextoLivreSql(const QString &texto)
{
    // Clearing the pointer makes done() skip the field write.
    carteira_ = nullptr;
    memValidacao->setPlainText(texto.trimmed().isEmpty() ? TextoLivrePadrao() : texto);
}

void EditaTextoLivreBoleto(db::Dataset &carteira, QWidget *parent)
{
    TfrmTextoLivreBoleto dialogo(carteira, parent);
    dialogo.exec();
}

} // namespace tarvo::collection
