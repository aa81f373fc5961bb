/*
 * Builds, fills and preselects the panel that links a return capture to cash and banks. The calls
 * have an order: the panel is built hidden, then its lists are loaded, and after that a
 * portfolio's codes can be selected. Selection works by text, not by index or item data: the codes
 * are looked up again, formatted by the same functions that made the list entries, and searched
 * for in the combos. A change to one of those formats therefore has to stay shared by loading and
 * selecting.
 */
#include "collection/ui/painel_integracao_caixa.h"

#include "collection/ui/janela_cobranca.h"
#include "treasury/tdm_caixa_e_bancos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvo::collection {

namespace {

using namespace Qt::StringLiterals;

QComboBox *lista(QWidget *parent, const QString &name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setMinimumWidth(200);
    return c;
}

// The code is padded to three digits; a longer one is kept whole, so 5 gives "005-" and 1234 gives
// "1234-".
QString itemPortador(const treasury::PortadorCaixa &p)
{
    return QString::number(p.codPort).rightJustified(3, u'0') + u"-"_s + p.descricao;
}

// Padding to ten characters lines up the dashes, and a code longer than ten is not cut.
QString itemConta(const treasury::ContaCaixa &c)
{
    return c.codCta.leftJustified(10, u' ') + u"-"_s + c.descricao;
}

// An item is chosen only when its exact text is in the list.
void seleciona(QComboBox *combo, const QString &texto)
{
    // With no match the index is -1 and the combo keeps its current item, which is the empty one
    // after the reset in the selection.
    const int i = combo->findText(texto, Qt::MatchExactly);
    if (i >= 0)
        combo->setCurrentIndex(i);
}

} // namespace

PainelIntegracaoCaixa MontaPainelIntegracaoCaixa(QWidget *parent)
{
    PainelIntegracaoCaixa p;
    p.pnlIntegracao = new QWidget(parent);
    p.pnlIntegracao->setObjectName(u"pnlIntegracao"_s);
    auto *g = new QGridLayout(p.pnlIntegracao);
    g->setContentsMargins(0, 0, 0, 0);
    p.cbbPortador = lista(p.pnlIntegracao, u"cbbPortador"_s);
    p.cbbConta = lista(p.pnlIntegracao, u"cbbConta"_s);
    p.cbbPortadorCP = lista(p.pnlIntegracao, u"cbbPortadorCP"_s);
    p.edtHistorico = new QLineEdit(p.pnlIntegracao);
    p.edtHistorico->setObjectName(u"edtHistorico"_s);
    p.edtHistorico->setMaxLength(50);
    p.edtHistorico->setEnabled(false);
    g->addWidget(new QLabel(u"Portador"_s, p.pnlIntegracao), 0, 0);
    g->addWidget(p.cbbPortador, 1, 0);
    g->addWidget(new QLabel(u"Conta"_s, p.pnlIntegracao), 0, 1);
    g->addWidget(p.cbbConta, 1, 1);
    p.lblPortadorCP = new QLabel(u"Portador (Contra-Partida)"_s, p.pnlIntegracao);
    p.lblPortadorCP->setBuddy(p.cbbPortadorCP);
    g->addWidget(p.lblPortadorCP, 0, 2);
    g->addWidget(p.cbbPortadorCP, 1, 2);
    g->addWidget(new QLabel(u"Histórico"_s, p.pnlIntegracao), 2, 0);
    g->addWidget(p.edtHistorico, 3, 0, 1, 3);
    p.pnlSenha = new QWidget(p.pnlIntegracao);
    p.pnlSenha->setObjectName(u"pnlSenha"_s);
    auto *s = new QHBoxLayout(p.pnlSenha);
    s->setContentsMargins(0, 0, 0, 0);
    p.edtSenha = new QLineEdit(p.pnlSenha);
    p.edtSenha->setObjectName(u"edtSenha"_s);
    p.edtSenha->setEchoMode(QLineEdit::Password);
    p.sbtOk = botaoJanela(p.pnlSenha, u"sbtOk"_s, u"OK"_s);
    s->addWidget(new QLabel(u"Senha:"_s, p.pnlSenha));
    s->addWidget(p.edtSenha);
    s->addWidget(p.sbtOk);
    p.pnlSenha->hide();
    g->addWidget(p.pnlSenha, 4, 0, 1, 3);
    // The caller decides when to show the panel; the password line inside it was hidden
    // separately, so showing the panel does not reveal it.
    p.pnlIntegracao->hide();
    return p;
}

void CarregaPainelIntegracaoCaixa(db::Database &db, const PainelIntegracaoCaixa &p, int empresa,
                                  int usuario, int filial)
{
    treasury::TdmCaixaeBancos cx(db);
    const auto portadores = cx.PortadoresDoUsuario(empresa, usuario);
    // Holder and counterpart receive the same filtered holders, and clearing first makes a reload
    // for another branch possible.
    for (QComboBox *c : {p.cbbPortador, p.cbbPortadorCP}) {
        c->clear();
        c->addItem(QString());
        for (const auto &portador : portadores)
            if (filial <= 0 || portador.codFil == filial)
                c->addItem(itemPortador(portador));
    }
    // No branch chosen: the company's first branch decides.
    const bool partidaDobrada = cx.Parametros(empresa, filial > 0 ? filial : 1).partidaDobrada;
    // Label and combo change together; a hidden counterpart has still been filled and can still be
    // preselected.
    p.cbbPortadorCP->setVisible(partidaDobrada);
    p.lblPortadorCP->setVisible(partidaDobrada);
    p.cbbConta->clear();
    p.cbbConta->addItem(QString());
    for (const auto &c : cx.ContasCredito(empresa))
        p.cbbConta->addItem(itemConta(c));
}

bool SelecionaPainelIntegracaoCaixa(db::Database &db, const PainelIntegracaoCaixa &p, int empresa,
                                    int codPort, const QString &codCta, int codPortCp)
{
    // Index 0 is the empty item that loading puts first, so choices of the previous portfolio do
    // not survive.
    for (QComboBox *c : {p.cbbPortador, p.cbbConta, p.cbbPortadorCP})
        c->setCurrentIndex(0);
    if (codPort <= 0)
        return false;
    treasury::TdmCaixaeBancos cx(db);
    // A holder may exist and yet be absent from the list, for instance when the list was loaded
    // for another branch; the combo then stays empty and the result is still true.
    if (const auto portador = cx.Portador(empresa, codPort))
        seleciona(p.cbbPortador, itemPortador(*portador));
    if (!codCta.isEmpty()) {
        const auto conta = cx.Conta(empresa, codCta);
        // True even so, because the result reports the holder code and not a complete selection.
        // The counterpart stays empty here, whereas an empty account code goes on to it.
        if (!conta)
            return true;
        seleciona(p.cbbConta, itemConta(*conta));
    }
    if (codPortCp > 0) {
        if (const auto portador = cx.Portador(empresa, codPortCp))
            seleciona(p.cbbPortadorCP, itemPortador(*portador));
    }
    return true;
}

} // namespace tarvo::collection
