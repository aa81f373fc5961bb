/*
 * Binds group boxes and line edits handed in from outside to one access record and keeps the two
 * in step. The constructor finds the controls by object name, throws if one is missing, and only
 * then connects their signals. Check box clicks go into modelo_ at once and the controls are
 * redrawn from it, while the two password texts stay in the edits until acesso() reads them.
 * Loading replaces modelo_ and redraws everything, passwords included.
 */
#include "admin/ui/ry_usuario_app_conferencia.h"

#include "framework/core/errors.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPalette>

namespace tarvo::admin::ui {

using namespace Qt::StringLiterals;

namespace {

// The first direct child of that kind whose upper-cased name holds the text.
template <typename W> W *filho(QWidget *pai, const QString &parte)
{
    // children() holds direct children in the order they were added, so with two matching names
    // the earlier one wins. The text must come in upper case, as only the object name is
    // converted: "edtSenha1" matches "SENHA1" but would not match "Senha1".
    for (QObject *o : pai->children()) {
        auto *w = qobject_cast<W *>(o);
        if (w && w->objectName().toUpper().contains(parte))
            return w;
    }
    return nullptr;
}

// Turns a failed search into an exception, so the constructor can use each result without a null
// test. The parent is dereferenced in the search, which is why exigeGrupos has to run first.
template <typename W>
W *exige(QWidget *pai, const QString &parte, const QString &prefixo, const QString &tipo)
{
    W *w = filho<W>(pai, parte);
    if (!w)
        throw Error(prefixo + u"Não foi possível localizar o %1 para o %2. "_s.arg(tipo, parte));
    return w;
}

// Gathers the faults into one text and throws once. Missing groups are reported together; the
// comparison of names runs only when none is missing, because it dereferences the pointers.
void exigeGrupos(QGroupBox *senha, QGroupBox *rec, QGroupBox *inv, QGroupBox *etq)
{
    const QString prefixo = u"[TRyUsuarioWeb.VerifyGroupboxSingularity] "_s;
    const std::pair<QGroupBox *, QString> grupos[] = {{senha, u"SENHA"_s},
                                                      {rec, u"RECEBIMENTO"_s},
                                                      {inv, u"INVENTÁRIO"_s},
                                                      {etq, u"IMPRESSÃO DE ETIQUETAS"_s}};
    QString faltas;
    for (const auto &[g, papel] : grupos)
        if (!g)
            faltas += u"O GroupBox com os campos de %1 não foi informado. "_s.arg(papel);
    // Compares by upper-cased name, not by pointer, so two different groups with the same name are
    // refused too. The outer loop stops after the first group that has a duplicate: if all four
    // share a name, the first is reported against the other three and the remaining pairs are not
    // listed.
    for (int i = 0; faltas.isEmpty() && i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (grupos[i].first->objectName().toUpper() == grupos[j].first->objectName().toUpper())
                faltas += u"O mesmo GroupBox foi informado para %1 e para %2. "_s.arg(
                    grupos[i].second, grupos[j].second);
    if (!faltas.isEmpty())
        throw Error(prefixo + faltas);
}

} // namespace

TRyUsuarioAppConferencia::TRyUsuarioAppConferencia(QGroupBox *senha, QGroupBox *recebimento,
                                                   QGroupBox *inventario, QGroupBox *etiquetas,
                                                   QCheckBox *ativo, QObject *parent)
    : QObject(parent)
{
    // Must come before the searches below, which read the children of these groups.
    exigeGrupos(senha, recebimento, inventario, etiquetas);
    const QString pSenha = u"[TRyUsuarioWeb.VerifyPasswordFields] "_s;
    edtSenha1 = exige<QLineEdit>(senha, u"SENHA1"_s, pSenha, u"EDIT"_s);
    edtSenha2 = exige<QLineEdit>(senha, u"SENHA2"_s, pSenha, u"EDIT"_s);
    const auto caixa = [](QGroupBox *g, const QString &papel, const QString &modulo) {
        return exige<QCheckBox>(g, papel,
                                u"[TRyUsuarioWeb.VerifyAccessLevelFields] [%1] "_s.arg(modulo),
                                u"CHECKBOX"_s);
    };
    ckbRecConferente = caixa(recebimento, u"CONFERENTE"_s, u"RECEBIMENTO"_s);
    ckbRecSupervisor = caixa(recebimento, u"SUPERVISOR"_s, u"RECEBIMENTO"_s);
    ckbInvConferente = caixa(inventario, u"CONFERENTE"_s, u"INVENTÁRIO"_s);
    ckbInvSupervisor = caixa(inventario, u"SUPERVISOR"_s, u"INVENTÁRIO"_s);
    ckbEtqConferente = caixa(etiquetas, u"CONFERENTE"_s, u"IMPRESSÃO DE ETIQUETAS"_s);
    if (!ativo)
        throw Error(u"[TRyUsuarioWeb.VerifyActiveField] O CHECKBOX para USUÁRIO ATIVO não foi"
                    " informado."_s);
    // Connections start only after this point, so a construction that throws leaves no handler
    // attached to the window's controls.
    ckbAtivo = ativo;
    for (QLineEdit *e : {edtSenha1, edtSenha2}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(30);
        // textEdited fires for typing but not for setText, so writing the marker or clearing the
        // edits from code does not colour them.
        connect(e, &QLineEdit::textEdited, this, [this] { senhaAlterada(); });
        connect(e, &QLineEdit::editingFinished, this, [this] { saidaSenha(); });
    }
    // clicked comes from the user's action and not from setChecked, so redrawing the boxes from
    // the model does not come back here as a click. With `this` as context, the connections end
    // with this object even if the controls live on.
    for (QCheckBox *c : {ckbRecConferente, ckbRecSupervisor, ckbInvConferente, ckbInvSupervisor,
                         ckbEtqConferente, ckbAtivo})
        connect(c, &QCheckBox::clicked, this, [this, c] { caixaClicada(c); });
    atualizaControles(true);
}

// A company or user that is not above zero skips the database and resets the model to a default
// record, so nothing of the previous user stays on screen. Typed passwords are discarded as well.
// The result tells whether an access was found.
bool TRyUsuarioAppConferencia::CarregaAcesso(db::Database &db, int empresa, int usuario)
{
    modelo_ = empresa > 0 && usuario > 0 ? CarregaAcessoAppConferencia(db, empresa, usuario)
                                         : AcessoAppConferencia();
    atualizaControles(true);
    return modelo_.existe;
}

// Only the edits get a read-only state here. The check boxes stay clickable, and caixaClicada
// undoes the click by redrawing them from the unchanged model.
void TRyUsuarioAppConferencia::DefineSomenteLeitura(bool somenteLeitura)
{
    somenteLeitura_ = somenteLeitura;
    edtSenha1->setReadOnly(somenteLeitura);
    edtSenha2->setReadOnly(somenteLeitura);
}

bool TRyUsuarioAppConferencia::ValidaAcesso(QString &erro) const
{
    erro = ValidaAcessoAppConferencia(acesso());
    return erro.isEmpty();
}

// Profiles and the active flag come from the model, the passwords from the edits as they stand. An
// untouched stored password therefore comes out as the marker in both fields, not as an empty
// text.
AcessoAppConferencia TRyUsuarioAppConferencia::acesso() const
{
    AcessoAppConferencia a = modelo_;
    a.senha1 = edtSenha1->text();
    a.senha2 = edtSenha2->text();
    return a;
}

// Redraws the controls from modelo_. Pass true when the model was replaced, false when only a
// check box changed, since true overwrites what the user has typed in the password edits.
void TRyUsuarioAppConferencia::atualizaControles(bool limpaSenhas)
{
    atualizando_ = true;
    if (limpaSenhas) {
        // The marker says a password is stored; the digest itself is never shown.
        const QString texto = modelo_.temSenha ? MarcadorSenhaGuardada() : QString();
        edtSenha1->setText(texto);
        edtSenha2->setText(texto);
        pintaSenhas(QColor());
    }
    const PerfisAppConferencia &p = modelo_.perfis;
    ckbRecConferente->setChecked(p.recebimentoConferente);
    ckbRecSupervisor->setChecked(p.recebimentoSupervisor);
    ckbInvConferente->setChecked(p.inventarioConferente);
    ckbInvSupervisor->setChecked(p.inventarioSupervisor);
    ckbEtqConferente->setChecked(p.etiquetasConferente);
    ckbAtivo->setChecked(modelo_.ativo);
    atualizando_ = false;
    aplicaHabilitacao();
}

void TRyUsuarioAppConferencia::aplicaHabilitacao()
{
    // The active box is left out on purpose of this list: disabled with the rest, it could not be
    // used to switch the access on again.
    for (QWidget *w :
         std::initializer_list<QWidget *>{edtSenha1, edtSenha2, ckbRecConferente, ckbRecSupervisor,
                                          ckbInvConferente, ckbInvSupervisor, ckbEtqConferente})
        w->setEnabled(modelo_.ativo);
}

void TRyUsuarioAppConferencia::caixaClicada(QCheckBox *caixa)
{
    if (atualizando_)
        return;
    if (!somenteLeitura_) {
        PerfisAppConferencia &p = modelo_.perfis;
        const bool v = caixa->isChecked();
        // The last branch takes whatever box is not named above it, so a new check box connected
        // to this handler needs its own branch or it would change the label printing profile.
        if (caixa == ckbAtivo)
            modelo_.ativo = v;
        else if (caixa == ckbRecConferente)
            p.recebimentoConferente = v;
        else if (caixa == ckbRecSupervisor)
            p.recebimentoSupervisor = v;
        else if (caixa == ckbInvConferente)
            p.inventarioConferente = v;
        else if (caixa == ckbInvSupervisor)
            p.inventarioSupervisor = v;
        else
            p.etiquetasConferente = v;
    }
    // Read-only: the click is undone.
    atualizaControles(false);
}

// An invalid colour means "back to normal" and restores the application palette's base colour.
void TRyUsuarioAppConferencia::pintaSenhas(const QColor &cor)
{
    for (QLineEdit *e : {edtSenha1, edtSenha2}) {
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base, cor.isValid() ? cor : QPalette().color(QPalette::Base));
        e->setPalette(pal);
    }
}

// While typing, the edits turn green on a match but never red, since a half-typed repetition is
// not yet an error: "abc" against "ab" stays neutral here and turns red in saidaSenha.
void TRyUsuarioAppConferencia::senhaAlterada()
{
    const QString a = edtSenha1->text().trimmed(), b = edtSenha2->text().trimmed();
    pintaSenhas(!a.isEmpty() && !b.isEmpty() && edtSenha1->text() == edtSenha2->text()
                    ? QColor(213, 255, 213)
                    : QColor());
}

void TRyUsuarioAppConferencia::saidaSenha()
{
    // Trimming only decides whether a field counts as empty. The comparison uses the full texts,
    // so "abc" and "abc " are different and give red, while a field holding just spaces leaves
    // both edits neutral.
    const QString a = edtSenha1->text().trimmed(), b = edtSenha2->text().trimmed();
    if (a.isEmpty() || b.isEmpty())
        pintaSenhas(QColor());
    else
        pintaSenhas(edtSenha1->text() == edtSenha2->text() ? QColor(213, 255, 213)
                                                           : QColor(255, 185, 185));
}

} // namespace tarvo::admin::ui
