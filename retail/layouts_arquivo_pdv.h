#pragma once

// The lines of a register's data file in its program's layout: "U" (our own register program:
// every record kind, self-describing by a four-character prefix, columns sized by their
// declaration), "C" (Criare) and "A" (Avance) product lines. Files are Windows-1252 without a
// byte-order mark, every line ended by CR LF.
//
// In "C" and "A" the texts (code, descriptions) are cut to their fields, as the register
// programs read them; a number that does not fit its field is refused naming the field, as is
// an ICMS rate the layout has no code for.

#include "framework/db/declared_columns.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>

namespace tarvo::records {
class ArquivoEmGravacao;
class TextRecordLayout;
}

namespace tarvo::retail {

// One value of a row written as it is read (the program's own read of the products): a text, a
// number, a whole number, a null or a value as the database gave it, with no QVariant made for
// each of a hundred thousand rows' values.
struct CampoPdv {
    enum Tipo : quint8 { Nulo, Texto, Numero, Inteiro, Grande, Valor };
    Tipo tipo = Nulo;
    double numero = 0;
    qint64 inteiro = 0;
    QString texto;
    QVariant valor;

    void poeNulo() { tipo = Nulo; }
    void poeTexto(QString t)
    {
        tipo = Texto;
        texto = std::move(t);
    }
    void poeNumero(double v)
    {
        tipo = Numero;
        numero = v;
    }
    // An int (Inteiro) or a qlonglong (Grande), as the QVariant it stands for.
    void poeInteiro(qint64 v, bool grande = false)
    {
        tipo = grande ? Grande : Inteiro;
        inteiro = v;
    }
    void poeValor(QVariant v)
    {
        tipo = Valor;
        valor = std::move(v);
    }

    // The QVariant it stands for (a null as a null text, as the database reads one), and as
    // that value's toString(), toDouble(), toLongLong() and toInt().
    QVariant comoValor() const;
    QString comoTexto() const;
    double comoNumero() const;
    qint64 comoInteiro() const;
    int comoInt() const;
};
using LinhaPdv = QList<CampoPdv>;
// A product read's rows handed over as they are read, each value as the data file's lines take
// it (no QVariant made for each): the row is valid only inside the call.
using LinhaProdutoPdvSink =
    std::function<void(const db::DeclaredRowSet &colunas, const LinhaPdv &linha)>;

// One product as the "C" and "A" lines read it.
struct ProdutoLayoutPdv {
    QString procod;  // bar code, or the product code
    QString prodes;  // description
    double proven = 0;     // sale price
    double provrcusto = 0; // cost price
    QString pround;  // unit
    int proali = 0;  // ICMS rate or situation (97, 98, 99)
    qint64 procodint = 0; // internal product code
    QString descrImp; // short description
    QString proncm;
    QString proorigemMerc;
    double estoque = 0;

    // The row's PROCOD, PRODES, PROVEN… columns by name (ESTOQUE, DESCR_IMP, PRONCM and
    // PROORIGEM_MERC when the set has them); throws "Campo 'X' não encontrado." otherwise.
    static ProdutoLayoutPdv daLinha(const db::RowSet &rows, qsizetype row);
};

// The products of a set's rows, the columns found once: the routine's (as daLinha reads them)
// or the program's own read's (as produtosLayoutConsultaPdv reads them).
class LeitorProdutoLayoutPdv {
public:
    static LeitorProdutoLayoutPdv daRotina(const db::RowSet &colunas);
    static LeitorProdutoLayoutPdv daConsulta(const db::RowSet &colunas, bool avance,
                                             bool descricaoAbreviada);
    ProdutoLayoutPdv operator()(const QVariantList &linha) const;
    ProdutoLayoutPdv operator()(const LinhaPdv &linha) const;

private:
    template <typename Linha> ProdutoLayoutPdv le(const Linha &linha) const;
    // The eleven names in the order of ProdutoLayoutPdv's fields.
    LeitorProdutoLayoutPdv(const db::RowSet &colunas, const char *const *nomes);

    qsizetype procod_ = -1, prodes_ = -1, proven_ = -1, custo_ = -1, pround_ = -1,
              proali_ = -1, codint_ = -1, descr_ = -1, ncm_ = -1, origem_ = -1, estoque_ = -1;
    bool avance_ = false;
    bool descricaoAbreviada_ = false;
};

// Every product of a set read as ProdutoLayoutPdv::daLinha reads one, the columns found once.
QList<ProdutoLayoutPdv> produtosLayoutPdv(const db::RowSet &rows);
// The products of the program's own read (consulta_produtos_pdv.h): PROCODBAR, DESCRICAO,
// VR_VENDA, VR_COMPRA, UNID, ICMS, COD_PROD, DESCR_IMP, NBM, ORIG_MERC and ESTOQUE in place of
// the routine's columns. For Avance (`avance`) a code under 8 characters is written as spaces
// and, with `descricaoAbreviada`, the description is DESCR_IMP.
QList<ProdutoLayoutPdv> produtosLayoutConsultaPdv(const db::RowSet &rows, bool avance,
                                                  bool descricaoAbreviada);

class ArquivoPdv {
public:
    // `tipoLayout` "U", "C" or "A" (any other is refused); `versaoLayout` the register's
    // VERSAO_LAYOUT; `leiTransparencia` VD_PARAMETRO.HAB_LEI_TRANSP_ECF is "S". With `destino`
    // the lines go to that file as they are made (records::ArquivoEmGravacao, opened with the
    // first megabyte or by conclui()), and it gets its name only by conclui(); without it they
    // are kept (bytes(), linhas()).
    ArquivoPdv(const QString &tipoLayout, const QString &versaoLayout, bool leiTransparencia,
               const QString &destino = QString());
    ~ArquivoPdv();

    const QString &tipoLayout() const { return layout_; }

    // A "C" or "A" product line.
    void produto(const ProdutoLayoutPdv &p);
    // "U" lines of one record kind: the prefix ("PRO ", "USU "…) and every column of each row
    // by the column's declared width. `codigoNoPrimeiro`: the column whose value replaces a
    // first column of "999999999999999" (the product code for a bar code placeholder).
    void linhasU(const QString &prefixo, const db::DeclaredRowSet &rows,
                 const QString &codigoNoPrimeiro = QString());
    // One such line of a set read row by row (`colunas`: its columns; rows not needed).
    class FormatoU {
    public:
        FormatoU(const QString &prefixo, const db::DeclaredRowSet &colunas,
                 const QString &codigoNoPrimeiro = QString());

    private:
        friend class ArquivoPdv;
        QString prefixo_;
        QList<db::DeclaredColumn> declarados_;
        QList<int> larguras_;
        qsizetype codigo_ = -1;
    };
    void linhaU(const FormatoU &formato, const QVariantList &linha);
    void linhaU(const FormatoU &formato, const LinhaPdv &linha);
    // Ends the products of an "A" file: an empty line and the trailer with the count.
    void encerraProdutos();

    // The rest of the lines written to `destino` and the file put under its name; throws
    // records' "ERRO ao gravar o arquivo …" when it cannot. Dropped unconcluded, the file leaves
    // nothing behind and an older one of the name stays as it was.
    void conclui();
    // Writing to `destino` failed (the error was thrown where it happened).
    bool falhouGravacao() const { return falhouGravacao_; }

    int produtosEscritos() const { return produtos_; }
    // The lines written, without their ends (kept lines only).
    QList<QByteArray> linhas() const;
    // Every line followed by CR LF (kept lines only).
    const QByteArray &bytes() const { return conteudo_; }

private:
    // A line and its CR LF into the file's bytes.
    void acrescenta(const QByteArray &linha);
    void acrescenta(const QString &linha);
    // A record of the layout written in place, refused whole.
    void acrescenta(const records::TextRecordLayout &layout, const QStringList &valores);
    // The bytes made so far to `destino`, once they make a megabyte.
    void descarregaSeCheio()
    {
        if (!destino_.isEmpty() && conteudo_.size() >= (1 << 20))
            descarrega();
    }
    void descarrega();

    QString layout_;
    QString versao_;
    bool leiTransparencia_;
    int produtos_ = 0;
    // The file kept whole as it grows: a hundred thousand lines kept apart and joined at the
    // end cost as much as writing them.
    QByteArray conteudo_;
    QList<qsizetype> inicios_; // where each line starts in conteudo_
    QString linhaU_;           // kept between "U" lines for its room
    QStringList valoresA_;     // kept between "A" lines
    QString destino_;
    std::unique_ptr<records::ArquivoEmGravacao> gravacao_;
    bool falhouGravacao_ = false;
};

// The width a "U" line gives a column: its display width + 1, at most 100.
int larguraColunaU(const db::DeclaredColumn &coluna);
// The value as a "U" line writes it, padded to the column's width and never cut.
QString campoU(const db::DeclaredColumn &coluna, const QVariant &valor);

} // namespace tarvo::retail
