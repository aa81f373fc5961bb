#pragma once

// The catalogue of the system parameters window: every parameter with the number and caption
// the window shows, its page, the column that keeps it and the values it takes. Numbers are
// labels (a few repeat); a parameter's key is its table and column, and two entries on one
// column (the consigned return's movement type) are two views of one value.

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::admin {

enum class TipoParametro {
    Escolha,  // a list of texts, each storing its value
    Marca,    // a check box: the first value ticked, the second not
    Consulta, // a code of another table, shown by one of its columns
    Livre,    // a number or text as typed
    Senha,    // a release password: written through its service, never read back
    Pasta     // a folder, with a chooser
};

struct OpcaoParametro {
    QString texto;
    QString valor;
};

// Rows of `tabela` (the company's when it has COD_EMP), key `chave` shown by `mostra`.
struct ConsultaParametro {
    QString tabela;
    QString chave;
    QString mostra;
    QString filtro; // a condition of declared names, or empty
};

struct ParametroSistema {
    QString numero;  // "49", "189-A"; empty for the few without one
    QString legenda; // lines separated by '\n'
    QString pagina;  // page path, segments separated by '|': "Vendas|Bloqueios"
    QString grupo;   // the framed group it sits in, or empty
    QString tabela;
    QString coluna;
    TipoParametro tipo = TipoParametro::Livre;
    QList<OpcaoParametro> opcoes;
    ConsultaParametro consulta;

    QString chave() const { return tabela + QLatin1Char('.') + coluna; }
    // "49. Tipo do Pedido de Venda" (the caption's lines joined by a blank).
    QString rotulo() const;
};

// Every parameter, page by page in the window's order.
const QList<ParametroSistema> &CatalogoParametros();

// The first entry on the column, or nullptr.
const ParametroSistema *ParametroDaColuna(const QString &tabela, const QString &coluna);

// The window's top pages in order, those without catalogue rows ("Sequenciais", "Tributos",
// "Integradores") included.
QStringList PaginasParametros();

// The parameter tables the window stores, in the order it stores them.
QStringList TabelasParametros();

} // namespace tarvo::admin
