#pragma once

// The list of the classification window: the current company's classification controls, with
// one optional condition chosen by the search option and an order that follows the option.

#include <QDate>
#include <QString>

namespace tarvo::db {
class Dataset;
} // namespace tarvo::db

namespace tarvo::stock {

enum class OpcaoPesquisaClassificacao { Data, Controle, Status };

struct FiltroClassificacao {
    OpcaoPesquisaClassificacao opcao = OpcaoPesquisaClassificacao::Data;
    // false: every control of the company ("Todos os registros"); the order still follows the
    // option.
    bool filtrar = false;
    // "Data": creation day from `inicio` to `fim`, both included.
    QDate inicio;
    QDate fim;
    // "Controle": the typed number; contained in the number with `semelhanca`, equal otherwise.
    QString controle;
    bool semelhanca = true;
    // "Status": true "Processado" ('P'), false "Não Processado" ('N').
    bool processado = false;
};

// Text shown for a control's status.
QString DescricaoStatusClassificacao(const QString &statusMov);

// Opens `lista` (on its database) with every column of CE_CONTROLE_CLASSIFICACAO and the
// status text STATUS_DESC, for `company` and the filter; typed values are bound. The list's
// columns come first: COD_CONTROLE, STATUS_DESC, USUARIO_CAD, DATA_CAD, USUARIO_ALT, DATA_ALT.
void AbreClassificacoes(db::Dataset &lista, int company,
                        const FiltroClassificacao &filtro = FiltroClassificacao());

} // namespace tarvo::stock
