/*
 * Builds a dialog that lists an employee's notes newest first and appends new ones to the caller's
 * own list. The list is held by reference, so it must outlive the dialog, and closing the dialog
 * does not undo an added note. A flag records whether the input box has been touched since the
 * last added note, and it decides both when the box is cleared and whether its text may be posted.
 */
#include "hr/ui/frm_rh_experiencias.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "hr/ui/rh_janela.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::hr {

using namespace Qt::StringLiterals;

namespace {

QString bloco(const NotaExperiencia &n)
{
    return u"Criado por "_s + n.usuario + u" em "_s + n.dataHora.toString(u"dd/MM/yyyy HH:mm"_s) +
           u"\n"_s + n.msg;
}

const QString kConvite = u"Insira aqui uma nova experiência referente ao colaborador"_s;

} // namespace

TfrmRHExperiencias::TfrmRHExperiencias(QList<NotaExperiencia> &notas, QWidget *parent)
    : QDialog(parent), notas_(notas)
{
    setObjectName(u"TfrmRHExperiencias"_s);
    setWindowTitle(u":: Experiências ::"_s);
    setModal(true);
    auto *l = new QVBoxLayout(this);
    wwdbrchPostsExperiencia = new QPlainTextEdit(this);
    wwdbrchPostsExperiencia->setObjectName(u"wwdbrchPostsExperiencia"_s);
    wwdbrchPostsExperiencia->setReadOnly(true);
    wwdbrchPostsExperiencia->setPlainText(Posts(notas_));
    wwdbrchNewPostExperiencia = new QPlainTextEdit(this);
    wwdbrchNewPostExperiencia->setObjectName(u"wwdbrchNewPostExperiencia"_s);
    wwdbrchNewPostExperiencia->setMaximumHeight(90);
    // Key presses reach the editor itself, while mouse presses go to its viewport, so both objects
    // need the filter.
    wwdbrchNewPostExperiencia->installEventFilter(this);
    wwdbrchNewPostExperiencia->viewport()->installEventFilter(this);
    cxbtnAdicionarPostExpeciencia = new QPushButton(u"Adicionar"_s, this);
    cxbtnAdicionarPostExpeciencia->setObjectName(u"cxbtnAdicionarPostExpeciencia"_s);
    cxbtnAdicionarPostExpeciencia->setToolTip(u"Adicionar novo post referente ao colaborador. "_s);
    l->addWidget(wwdbrchPostsExperiencia, 1);
    l->addWidget(wwdbrchNewPostExperiencia);
    l->addWidget(cxbtnAdicionarPostExpeciencia, 0, Qt::AlignRight);
    connect(cxbtnAdicionarPostExpeciencia, &QPushButton::clicked, this,
            [this] { cxbtnAdicionarPostExpecienciaClick(); });
    resize(640, 480);
}

QString TfrmRHExperiencias::Posts(const QList<NotaExperiencia> &notas)
{
    QStringList blocos;
    // Prepending reverses the list order: notes stored as A, B, C read C, B, A. The order follows
    // list position, not the dates.
    for (const NotaExperiencia &n : notas)
        blocos.prepend(bloco(n));
    return blocos.join(u"\n"_s);
}

bool TfrmRHExperiencias::eventFilter(QObject *watched, QEvent *event)
{
    const bool toque = event->type() == QEvent::MouseButtonPress ||
                       event->type() == QEvent::KeyPress;
    // Only the first touch clears the box. The event then goes on to its target, so the first
    // typed character lands in the emptied box.
    if (toque && !tocado_) {
        tocado_ = true;
        wwdbrchNewPostExperiencia->clear();
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmRHExperiencias::cxbtnAdicionarPostExpecienciaClick()
{
    const QString texto = wwdbrchNewPostExperiencia->toPlainText();
    // Without a touch the box may still hold the invitation text, which must not be posted as a
    // note. Text of blanks alone is dropped too.
    if (!tocado_ || texto.trimmed().isEmpty())
        return;
    const UsuarioRH u = UsuarioAtualRH();
    if (!ConfirmacaoSistema(u.nome + u", deseja realmente inserir experiência ao colaborador?"_s,
                            u"S"_s))
        return;
    NotaExperiencia n{0, db::TRyApplicationContext::ADOConnection().serverDateTime(), texto, u.nome};
    notas_ << n;
    wwdbrchPostsExperiencia->setPlainText(Posts(notas_));
    wwdbrchNewPostExperiencia->setPlainText(kConvite);
    // Resetting the flag together with the invitation text makes the next touch clear it.
    tocado_ = false;
}

} // namespace tarvo::hr
