#pragma once

// The editors of a personnel page declared once: each column's caption and kind, made into a
// label and an editor, read back into the row and shown from it. Texts are typed in capitals.

#include "hr/rh_comum.h"

#include <QList>
#include <QMap>
#include <QStringList>

class QGridLayout;
class QWidget;

namespace tarvo::hr {

enum class TipoCampo {
    Texto,
    Inteiro,
    Data,
    Decimal,
    Lista,       // the item's text is stored
    ListaIndice, // its index
    ListaCodigo, // the code beside it (codigos)
    Hora,
    SimNao,
};

struct CampoRH {
    const char16_t *coluna;
    const char16_t *rotulo;
    TipoCampo tipo = TipoCampo::Texto;
    int largura = 0;        // text width
    QStringList itens = {};
    bool somenteLeitura = false;
    QVariantList codigos = {}; // ListaCodigo: the code of each item
};

// The page's editors by column.
class EditoresRH {
public:
    // Lays the fields out in `colunas` label/editor pairs per line, from line `linha` on.
    void monta(QWidget *pai, QGridLayout *grade, const QList<CampoRH> &campos, int colunas = 2,
               int linha = 0);
    void mostra(const LinhaRH &linha);
    void le(LinhaRH &linha) const;
    void habilita(bool editando);
    void limpa();
    QWidget *editor(const QString &coluna) const { return editores_.value(coluna); }
    const QMap<QString, QWidget *> &editores() const { return editores_; }

private:
    QList<CampoRH> campos_;
    QMap<QString, QWidget *> editores_;
};

} // namespace tarvo::hr
