/*
 * Builds the common part of a release dialog in two steps: CriaMolduraLiberacao creates the
 * widgets, then MontaDialogoLiberacao lays them out around the caller's grid. The caller places
 * lblMotivo itself, as the second step gives it no position. The widgets are children of the
 * dialog, which deletes them; the struct merely points to them.
 */
#include "sales/ui/moldura_liberacao.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

namespace tarvo::sales {

MolduraLiberacao CriaMolduraLiberacao(QDialog &dialogo, const QString &motivo,
                                      const QString &status)
{
    MolduraLiberacao m;
    m.lblMotivo = new QLabel(motivo, &dialogo);
    m.lblMotivo->setObjectName(QStringLiteral("lblMotivo"));
    m.lblMotivo->setWordWrap(true);
    QFont negrito = m.lblMotivo->font();
    negrito.setBold(true);
    m.lblMotivo->setFont(negrito);
    m.imgBloqueio = new QLabel(&dialogo);
    m.imgBloqueio->setObjectName(QStringLiteral("imgBloqueio"));
    m.imgBloqueio->setPixmap(
        dialogo.style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    m.btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), &dialogo);
    m.btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    m.btnConfirmar = new QPushButton(QStringLiteral("C&onfirmar"), &dialogo);
    m.btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    // Push buttons inside a QDialog are auto-default, which would let Enter press one, so both
    // flags are turned off.
    for (QPushButton *button : {m.btnCancelar, m.btnConfirmar}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    m.stbStatus = new QStatusBar(&dialogo);
    m.stbStatus->setObjectName(QStringLiteral("stbStatus"));
    m.stbStatus->setSizeGripEnabled(false);
    // The empty label has the same stretch as the text, which keeps the status text in the right
    // half of the bar.
    m.stbStatus->addWidget(new QLabel(&dialogo), 1);
    auto *painelStatus = new QLabel(status, &dialogo);
    painelStatus->setObjectName(QStringLiteral("lblStatus"));
    m.stbStatus->addWidget(painelStatus, 1);
    return m;
}

void MontaDialogoLiberacao(QDialog &dialogo, const MolduraLiberacao &moldura, QGridLayout *campos,
                           int linhas, int largura)
{
    // The image spans rows 0 to `linhas` - 1, so the caller's fields start at column 1.
    campos->addWidget(moldura.imgBloqueio, 0, 0, linhas, 1, Qt::AlignTop);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(moldura.btnCancelar);
    botoes->addWidget(moldura.btnConfirmar);
    // Becomes the dialog's own layout, so the dialog must not have one yet; `campos` is taken over
    // too and must not belong to another layout.
    auto *layout = new QVBoxLayout(&dialogo);
    layout->addLayout(campos);
    layout->addLayout(botoes);
    layout->addWidget(moldura.stbStatus);
    // Asked for last, when the hint covers the fields, buttons and status bar.
    dialogo.resize(largura, dialogo.sizeHint().height());
}

} // namespace tarvo::sales
