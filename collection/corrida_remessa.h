#pragma once

// The one remittance run of every boleto engine (own, pack, CobreBem): the checks of the
// branches, the instalments of the portfolio read with its row locked, the values every title
// takes from its row, the engine's GerarRemessa over the batch, and the end of the run; what
// each engine's road does differently is an option of the run (OpcoesRemessa). The file is
// written into a temporary folder; the instalments' remittance date, the portfolio's sequence
// and the 'REM' audit row are one transaction with it, and the file takes its name in the
// remittance folder only when that transaction commits. A failure leaves neither file nor
// marks. Every message is shown with no transaction open.

#include "framework/db/row_set.h"
#include "collection/carteira_escritural.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace tarvo::db {
class Database;
class Transaction;
} // namespace tarvo::db

namespace tarvo::collection {
class MotorBoleto;
}

namespace tarvo::receivables {

struct PedidoRemessaEscritural {
    int empresa = 0;
    int usuario = 0;
    QList<int> filiais; // the checked branches
    QString bancoTexto; // the combo texts: the codes are their first three characters
    QString carteiraTexto;
    QString caminho;         // the path edit: folder and file name
    QString nomeAvalista;    // the branch combo's text from its 5th character
    int filialAuditoria = 0; // COD_DIV of the audit row
};

struct ResultadoRemessaEscritural {
    // Where the run stopped before a file, after its message: the window puts the focus on the
    // branch combo for Filiais.
    enum class Parada { Nenhuma, Filiais, SemTitulos, Erro };
    Parada parada = Parada::Erro;
    QString arquivo; // the file under its final name
    int titulos = 0;
    QStringList deixados; // titles the road left out of the file (CobreBem: no boleto number)
    bool gerado() const { return parada == Parada::Nenhuma; }
};

// The positions of a run's columns, each name looked up once: a remittance reads some thirty
// columns of every row.
class ColunasRemessa {
public:
    // Throws as RowSet::requireColumn for a column the set does not have.
    qsizetype indice(const db::RowSet &rows, const char *coluna);

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view nome) const { return std::hash<std::string_view>{}(nome); }
    };
    std::unordered_map<std::string, qsizetype, Hash, std::equal_to<>> indices_;
    // The readers name their columns by literals: each literal's address finds its column
    // before its text is hashed (some thirty reads a row, ten thousand rows).
    struct PorEndereco {
        const char *coluna = nullptr;
        qsizetype indice = -1;
    };
    std::array<PorEndereco, 128> porEndereco_{};
};

// One row of SP_ERP_PREPARAGERARQREMESSA.
struct LinhaRemessa {
    const db::RowSet *rows = nullptr;
    qsizetype r = 0;
    ColunasRemessa *colunas = nullptr; // none: each read looks its column up
    // Null for a row out of range.
    const QVariant &v(const char *coluna) const;
    QString s(const char *coluna) const { return v(coluna).toString().trimmed(); }
    QDate d(const char *coluna) const;
    double n(const char *coluna) const { return v(coluna).toDouble(); }
};

struct DescontoRemessa {
    double valor = 0;
    QDate data; // null: no discount
};

struct NotaFiscalRemessa {
    QString chaveAcesso;
    QString numero;
    double valor = 0;
    QDate emissao;
};

// What a title takes from its row and the portfolio, on either engine.
struct ValoresTitulo {
    QString localPagamento;
    QDate vencimento, dataDocumento, dataBaixa, dataProtesto, dataProcessamento, dataMoraJuros;
    double percentualMulta = 0;
    QString especieDoc;
    bool aceite = true;
    QString carteira;
    QStringList instrucoes; // the portfolio's three, empty when not set
    QString seuNumero;      // also the document number
    double valorDocumento = 0;
    double valorMoraJuros = 0;
    DescontoRemessa desconto;
    QString nomeSacado, documentoSacado, logradouro, numero, bairro, cidade, uf, cep;
    bool pessoaJuridica = false;
    NotaFiscalRemessa notaFiscal;
};

class CorridaRemessa;

// What differs between the engines' roads, as options of the one run.
struct OpcoesRemessa {
    // Shown before a failure's reason ("E").
    QString prefixoErro;
    // Shown ("I") when the portfolio has nothing to send.
    QString semTitulos = QStringLiteral("Não há títulos para geração do arquivo de remessa.");
    // The 'REM' audit copy of the file.
    bool auditoria = true;
    // The engine's batch is given back as it was (else only its titles are emptied): the
    // module's engine keeps the set-up of the boletos being issued.
    bool devolveLote = false;
    // A refusal ("E") before anything is read (the user's right).
    std::function<std::optional<QString>(db::Database &, const PedidoRemessaEscritural &)> recusa;
    // Fills the engine's batch (false stops the run; its message, kept with adiaAviso, is shown
    // after the rollback).
    std::function<bool(CorridaRemessa &, collection::MotorBoleto &)> preenche;
    // After the engine wrote the file, in the same transaction.
    std::function<void(CorridaRemessa &)> aposArquivo;
    // The file written; its path and the bytes the engine kept (empty: the file is read).
    using GravaArquivo = std::function<std::pair<QString, QByteArray>()>;
    // An engine whose records are its own objects only (no connection, no window) composes
    // them on a thread of its own while the run marks the instalments, with the remittance
    // number, and returns the step that writes them as the file, taken on the run's thread.
    // Without it (or with aposArquivo) the engine's GerarRemessa writes the file first. The
    // file and the marks stay one transaction; a failure of the records is the one shown, as
    // when they came before the marks.
    std::function<GravaArquivo(collection::MotorBoleto &, int)> montaAoLado;
    // The closing message ("I"); empty: "Arquivo de remessa gerado com sucesso!".
    std::function<QString(const CorridaRemessa &)> mensagemFim;
};

class CorridaRemessa {
public:
    CorridaRemessa(db::Database &db, const PedidoRemessaEscritural &pedido,
                   const OpcoesRemessa &opcoes = {});
    ~CorridaRemessa();

    // "Por favor, selecione ao menos uma filial!" and the refusal of branches of other CNPJs;
    // false after the message.
    bool confereFiliais(ResultadoRemessaEscritural &r);
    // Begins the transaction, locks the portfolio's row and reads its instalments and columns;
    // false after "Não há títulos para geração do arquivo de remessa.".
    bool abre(ResultadoRemessaEscritural &r);

    const CarteiraEscritural &carteira() const { return *carteira_; }
    const db::RowSet &linhas() const { return linhas_; }
    LinhaRemessa linha(qsizetype r) const { return {&linhas_, r, &colunas_}; }
    QString banco() const { return pedido_.bancoTexto.left(3); }
    QString codCarteira() const { return pedido_.carteiraTexto.left(3); }
    const PedidoRemessaEscritural &pedido() const { return pedido_; }
    // The company's state (the assignor's).
    QString ufEmpresa() const { return ufEmpresa_; }
    db::Database &db() const { return db_; }
    // The remittance folder (the path edit's, with no final separator) and its file name.
    QString pasta() const { return pasta_; }
    QString nomeArquivo() const { return nomeArquivo_; }
    // Where the engine writes: a hidden folder inside the remittance folder, emptied into it at
    // the commit.
    QString pastaTemporaria();
    // n from 1 up while prefix + n + suffix exists in the remittance folder.
    QString nomeLivre(const QString &prefixo, const QString &sufixo) const;

    // Whether the row starts a new title: consecutive rows of one nosso número are one title.
    // Every row's instalment is kept for its remittance date.
    bool novoTitulo(const LinhaRemessa &l, const QString &nossoNumero);
    int titulos() const { return titulos_; }
    // The title's values. The invoice's failure throws "Erro ao pesquisar chave de acesso
    // referente ao Boleto emitido! Msg.Original: …".
    ValoresTitulo valores(const LinhaRemessa &l, const QString &nossoNumero);

    // The written file (inside the temporary folder): the instalments' remittance date, the
    // sequence, the audit row and the commit. Returns the file's final path. `escritos` are the
    // file's bytes as the engine wrote them, when it kept them; the file is read when they are
    // empty, when the file was changed after (accents taken out) or its size is not theirs.
    QString conclui(const QString &arquivoEscrito, QByteArray escritos = {});
    // The same, the file's records composed by `monta` on a thread of its own while the
    // instalments are marked, then written by the step it returns.
    QString concluiAoLado(const std::function<OpcoesRemessa::GravaArquivo()> &monta);
    // Rolls the run back now (before its failure is shown).
    void abandona();
    // A message (kind "I") to show after the run ended its transaction: a clerk reading it must
    // not keep the portfolio locked for the other workstations.
    void adiaAviso(const QString &aviso) { aviso_ = aviso; }
    const QString &avisoAdiado() const { return aviso_; }
    // A title the road leaves out of the file: its rows get no remittance date.
    void deixa(const QString &titulo) { deixados_ << titulo; }
    const QStringList &deixados() const { return deixados_; }

private:
    void retiraAcentos(const QString &arquivoEscrito, QByteArray &escritos) const;
    // The instalments' remittance date and the portfolio's sequence.
    void marca();
    // The audit row and the commit; the file's final path.
    QString confirma(const QString &arquivoEscrito, QByteArray escritos);
    QString seuNumero(const LinhaRemessa &l, const QString &nossoNumero) const;
    DescontoRemessa desconto(const LinhaRemessa &l);
    NotaFiscalRemessa notaFiscal(const LinhaRemessa &l);

    db::Database &db_;
    PedidoRemessaEscritural pedido_;
    OpcoesRemessa opcoes_;
    std::unique_ptr<db::Transaction> tx_;
    QString aviso_;
    QStringList deixados_;
    std::optional<CarteiraEscritural> carteira_;
    db::RowSet linhas_;
    mutable ColunasRemessa colunas_;
    QString pasta_;
    QString nomeArquivo_;
    QString pastaTemporaria_;
    QString anterior_;
    int titulos_ = 0;
    QList<qsizetype> marcas_; // rows whose instalment gets the remittance date
    int dataEmissaoBoleto_ = 0;
    QString ufEmpresa_;
    QDate hoje_;
};

// The payer of a title, as both engines' titles keep it; its texts are moved out of `v`.
template <class Sacado> void CopiaSacado(Sacado &s, ValoresTitulo &v)
{
    using Pessoa = decltype(s.Pessoa);
    s.NomeSacado = std::move(v.nomeSacado);
    s.CNPJCPF = std::move(v.documentoSacado);
    s.Pessoa = v.pessoaJuridica ? Pessoa::RypJuridica : Pessoa::RypFisica;
    s.Logradouro = std::move(v.logradouro);
    s.Numero = std::move(v.numero);
    s.Bairro = std::move(v.bairro);
    s.Cidade = std::move(v.cidade);
    s.UF = std::move(v.uf);
    s.CEP = std::move(v.cep);
}

// The values both engines' titles keep under the same names (dates, texts, payer); money, the
// acceptance, the portfolio and the nosso número are each engine's own. Values given to keep no
// more (moved in) hand over their texts without copies.
template <class Titulo> void CopiaValoresTitulo(Titulo &t, ValoresTitulo v)
{
    t.LocalPagamento = std::move(v.localPagamento);
    t.Vencimento = v.vencimento;
    t.DataDocumento = v.dataDocumento;
    t.DataBaixa = v.dataBaixa;
    t.DataProtesto = v.dataProtesto;
    t.PercentualMulta = v.percentualMulta;
    t.EspecieDoc = std::move(v.especieDoc);
    t.DataProcessamento = v.dataProcessamento;
    t.NumeroDocumento = v.seuNumero;
    t.SeuNumero = std::move(v.seuNumero);
    if (v.desconto.data.isValid())
        t.DataDesconto = v.desconto.data;
    t.DataMoraJuros = v.dataMoraJuros;
    t.ChaveAcessoNFe = std::move(v.notaFiscal.chaveAcesso);
    t.NumeroNF = std::move(v.notaFiscal.numero);
    t.DataEmissaoNF = v.notaFiscal.emissao;
    CopiaSacado(t.Sacado, v);
}

// The one run of every engine, from the checks to the closing message: an engine that is not
// installed is refused before anything is read; the batch's titles are emptied before and after
// (or the whole batch given back); the options fill it and the engine's GerarRemessa writes the
// file with the remittance number. A
// failure is shown as the prefix + the reason ("E"), after the rollback.
ResultadoRemessaEscritural RodaRemessa(db::Database &db, collection::MotorBoleto &motor,
                                       const PedidoRemessaEscritural &pedido,
                                       const OpcoesRemessa &opcoes);

} // namespace tarvo::receivables
